// The till's one way to print its documents and open the cash drawer: a port that screens call
// with what to print, the steps every road takes through the print service, and the settings
// that decide what the after-sale road does by itself.
#pragma once

#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/printing/print_documents.h"
#include "pos_app/printing/print_service.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <string>
#include <variant>

namespace pos::app {

// What to print, named by what it is; the document itself is built only when it prints, from
// the records as they are then.
struct SaleReceipt {
    std::string id;
    bool reprint = false; // marked as a copy
};
struct ReturnSlip {
    std::string id;
};
struct QuotationDocument {
    QuotationView quotation;
};
struct ZReportDocument {
    ClosedShift shift;
};
using PrintRequest = std::variant<SaleReceipt, ReturnSlip, QuotationDocument, ZReportDocument>;

// A print that went through. The drawer kick that follows it can still fail; that failure is
// kept here rather than thrown, so nobody takes the document for unprinted and prints it again.
struct DocumentPrint {
    bool printed = false; // false: there was nothing to print (the sale is unknown)
    bool drawerOpened = false;
    std::exception_ptr drawerFailure{};
};

class PrintRoad {
public:
    virtual ~PrintRoad() = default;
    // Builds the document in the catalogue language `language` ("en", "ar", ...) and prints it,
    // opening the drawer after it when asked and one is set up. A printer that fails throws
    // hw::HardwareException; a document that cannot be built throws its own failure.
    virtual QCoro::Task<DocumentPrint> print(PrintRequest request, bool kickDrawer,
                                             QString language) = 0;
    // Opens the drawer through its printer, printing nothing; false when none is set up.
    // A drawer that fails throws hw::HardwareException.
    virtual QCoro::Task<bool> openDrawer() = 0;
};

// A road without any printer: every print reports that no printer is set up and the drawer
// stays shut.
class NoPrinterRoad : public PrintRoad {
public:
    QCoro::Task<DocumentPrint> print(PrintRequest request, bool kickDrawer,
                                     QString language) override;
    QCoro::Task<bool> openDrawer() override;
};

// The document a request names, from the records as they are now; none when there is nothing
// to print (a sale that is in neither sales table).
QCoro::Task<std::optional<hw::ReceiptDocument>> buildDocument(const PrintDocuments& documents,
                                                              PrintRequest request);
// The built document printed through the service; the drawer counts as opened when it was asked
// for, one is set up and its kick did not fail. Printer failures are thrown as
// hw::HardwareException.
QCoro::Task<DocumentPrint> printThrough(const PrintService& service, hw::ReceiptDocument document,
                                        bool kickDrawer);
// PrintRoad::openDrawer through the service.
QCoro::Task<bool> openDrawerThrough(const PrintService& service);

// What the till does by itself after a sale, from the hardware settings.
struct AfterSalePrinting {
    bool autoPrint = false; // automatic printing on and a printer set up
    bool drawer = false;    // a drawer hangs on a set-up printer
};
AfterSalePrinting afterSalePrinting(const HardwareSettings& settings);

} // namespace pos::app
