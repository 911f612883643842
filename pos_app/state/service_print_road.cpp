// Printing the till's documents through the print service.
#include "pos_app/state/service_print_road.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/settled_value.h"

#include <QLocale>

#include <variant>

namespace pos::app {

QCoro::Task<std::optional<hw::ReceiptDocument>> buildDocument(const PrintDocuments& documents,
                                                              PrintRequest request)
{
    static_assert(std::variant_size_v<PrintRequest> == 4, "every request needs its document");
    if (const auto* receipt = std::get_if<SaleReceipt>(&request))
        co_return co_await documents.sale(receipt->id, receipt->reprint);
    if (const auto* slip = std::get_if<ReturnSlip>(&request))
        co_return co_await documents.saleReturn(slip->id);
    if (const auto* quotation = std::get_if<QuotationDocument>(&request))
        co_return co_await documents.quotation(quotation->quotation);
    co_return co_await documents.zReport(std::get<ZReportDocument>(request).shift);
}

QCoro::Task<DocumentPrint> ServicePrintRoad::print(PrintRequest request, bool kickDrawer,
                                                   QString language)
{
    const AppLocalizations l = lookupAppLocalizations(QLocale(language));
    const std::shared_ptr<PosServices> services =
        co_await settledValue(m_providers, posServicesProvider);
    const PrintDocuments documents(services->database(), l, m_providers.read(wallClockProvider));
    const std::optional<hw::ReceiptDocument> document =
        co_await buildDocument(documents, std::move(request));
    if (!document)
        co_return DocumentPrint{};
    const PrintService service = co_await settledValue(m_providers, printServiceProvider);
    const PrintResult result = co_await service.print(*document, kickDrawer);
    DocumentPrint done{.printed = true};
    if (result.drawerFailure)
        done.drawerFailure = std::make_exception_ptr(*result.drawerFailure);
    else
        done.drawerOpened = kickDrawer && service.settings().drawer;
    co_return done;
}

QCoro::Task<bool> ServicePrintRoad::openDrawer()
{
    const PrintService service = co_await settledValue(m_providers, printServiceProvider);
    const HardwareSettings& settings = service.settings();
    if (!settings.drawer || settings.connection == PrinterConnection::none)
        co_return false;
    co_await service.openDrawerForCash();
    co_return true;
}

} // namespace pos::app
