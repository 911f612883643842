// The till's printable documents (sale receipt, return receipt, quotation, Z report and the
// printer test page), made from the local records in the language of the screen that prints.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/clocks.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/printing/letterhead.h"
#include "pos_app/printing/printed_text.h"
#include "pos_core/json.h"
#include "pos_hardware/receipt_document.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class AppDatabase;

// A stored quantity as a receipt shows it: cut to 3 decimals, without trailing zeros
// ("2.000" → "2", "1.500" → "1.5"). Throws core::FormatError for text that is no decimal.
QString receiptQuantity(std::string_view stored);

// A time as the receipts write it: the locale's numeric date and 24-hour time, in the device's
// time zone as it is at the moment of writing.
QString receiptTime(DateTime time, const QString& language);

// Reads only. Every document carries the catalogue's language, so an Arabic screen prints an
// Arabic (raster) document. Failures that are not the printer's (a missing return, a stored
// document of the wrong form) are thrown as they come; no half-built document is returned.
class PrintDocuments {
public:
    PrintDocuments(AppDatabase& database, AppLocalizations localizations,
                   WallClock now = systemWallClock());

    // None when the id is in neither the till's sales nor the store's.
    QCoro::Task<std::optional<hw::ReceiptDocument>> sale(std::string saleId,
                                                         bool reprint = false) const;
    QCoro::Task<hw::ReceiptDocument> testPage(HardwareSettings settings) const;
    QCoro::Task<hw::ReceiptDocument> saleReturn(std::string returnId) const;
    QCoro::Task<hw::ReceiptDocument> quotation(QuotationView view) const;
    QCoro::Task<hw::ReceiptDocument> zReport(ClosedShift shift) const;

    // What every document's top and bottom are made of.
    std::vector<hw::ReceiptElement> header(const Letterhead& letterhead, const QString& title,
                                           DateTime time) const;
    std::vector<hw::ReceiptElement> footer(const Letterhead& letterhead) const;
    QString when(DateTime time) const;

private:
    QCoro::Task<Letterhead> letterhead() const;
    DateTime now() const;

    AppDatabase& m_database;
    AppLocalizations m_l;
    PrintedText m_text;
    WallClock m_now;
};

} // namespace pos::app
