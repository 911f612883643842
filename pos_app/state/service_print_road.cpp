// Printing the till's documents through the print service of the app-wide state.
#include "pos_app/state/service_print_road.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/settled_value.h"

#include <QLocale>

namespace pos::app {

// Turns a print request into a document and prints it, or opens the cash drawer alone. Printing
// waits for the services, builds the document from their database with texts in the given
// language, and only then waits for the print service. Opening the drawer needs no records, so it
// goes straight to the print service.
QCoro::Task<DocumentPrint> ServicePrintRoad::print(PrintRequest request, bool kickDrawer,
                                                   QString language)
{
    const AppLocalizations l = lookupAppLocalizations(QLocale(language));
    const std::shared_ptr<PosServices> services =
        co_await settledValue(m_providers, posServicesProvider);
    const PrintDocuments documents(services->database(), l, m_providers.read(wallClockProvider));
    std::optional<hw::ReceiptDocument> document =
        co_await buildDocument(documents, std::move(request));
    // Without a document the default result is returned here, before the print service is waited
    // for, and the drawer is not kicked either.
    if (!document)
        co_return DocumentPrint{};
    const PrintService service = co_await settledValue(m_providers, printServiceProvider);
    co_return co_await printThrough(service, std::move(*document), kickDrawer);
}

QCoro::Task<bool> ServicePrintRoad::openDrawer()
{
    const PrintService service = co_await settledValue(m_providers, printServiceProvider);
    co_return co_await openDrawerThrough(service);
}

} // namespace pos::app
