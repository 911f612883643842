// The no-printer port, the print road's steps through the print service and the after-sale
// settings.
#include "pos_app/printing/print_road.h"

#include "pos_app/hardware/hardware_settings.h"
#include "pos_hardware/hardware_exception.h"

#include <variant>

namespace pos::app {

// Takes a print request to paper in two steps, and answers for a till without a printer.
// buildDocument picks the document by the kind of request and may yield none, so its result has to
// be checked before printThrough, which takes a finished document. Both drawer paths depend on the
// service's settings.
QCoro::Task<DocumentPrint> NoPrinterRoad::print(PrintRequest, bool, QString)
{
    throw hw::HardwareException(hw::HardwareFailure::unsupported,
                                QStringLiteral("No printer is set up"));
    // Never reached, but it makes this a coroutine: the exception arrives when the task is
    // awaited, not at the call.
    co_return {};
}

QCoro::Task<bool> NoPrinterRoad::openDrawer()
{
    co_return false;
}

QCoro::Task<std::optional<hw::ReceiptDocument>> buildDocument(const PrintDocuments& documents,
                                                              PrintRequest request)
{
    // The last branch takes whatever is left for a Z report; a fifth kind would compile and then
    // throw std::bad_variant_access there.
    static_assert(std::variant_size_v<PrintRequest> == 4, "every request needs its document");
    if (const auto* receipt = std::get_if<SaleReceipt>(&request))
        co_return co_await documents.sale(receipt->id, receipt->reprint);
    if (const auto* slip = std::get_if<ReturnSlip>(&request))
        co_return co_await documents.saleReturn(slip->id);
    if (const auto* quotation = std::get_if<QuotationDocument>(&request))
        co_return co_await documents.quotation(quotation->quotation);
    co_return co_await documents.zReport(std::get<ZReportDocument>(request).shift);
}

QCoro::Task<DocumentPrint> printThrough(const PrintService& service, hw::ReceiptDocument document,
                                        bool kickDrawer)
{
    const PrintResult result = co_await service.print(std::move(document), kickDrawer);
    DocumentPrint done{.printed = true};
    if (result.drawerFailure)
        done.drawerFailure = std::make_exception_ptr(*result.drawerFailure);
    else
        done.drawerOpened = kickDrawer && service.settings().drawer;
    co_return done;
}

QCoro::Task<bool> openDrawerThrough(const PrintService& service)
{
    // openDrawerForCash returns silently in these same cases, so without this check the caller
    // would be told true though nothing was kicked.
    const HardwareSettings& settings = service.settings();
    if (!settings.drawer || settings.connection == PrinterConnection::none)
        co_return false;
    co_await service.openDrawerForCash();
    co_return true;
}

AfterSalePrinting afterSalePrinting(const HardwareSettings& settings)
{
    // A drawer or automatic printing left switched on counts as off while the connection is none.
    const bool printerSet = settings.connection != PrinterConnection::none;
    return {.autoPrint = printerSet && settings.autoPrint, .drawer = printerSet && settings.drawer};
}

} // namespace pos::app
