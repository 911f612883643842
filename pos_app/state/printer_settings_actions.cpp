// The printer settings page's work with the printers, on the app-wide services.
#include "pos_app/state/printer_settings_actions.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/printing/print_documents.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"

#include <set>
#include <string>

namespace pos::app {

// Carries out the printer page's actions by reading providers from the container on each call and
// passing the results to the printing functions. Nothing is stored here between calls. The test
// page and the drawer wait until the services and the print service have settled, while the check
// uses the settings it is given.
std::vector<PrinterConnection> offeredPrinterConnections(Providers& providers)
{
    return offeredPrinterConnections(providers.read(bluetoothPluginProvider).get());
}

QCoro::Task<std::vector<FoundPrinter>> findPrinters(Providers& providers,
                                                    PrinterConnection connection)
{
    // Held in the coroutine's frame, so the discovery outlives the search even if its provider is
    // rebuilt meanwhile.
    const std::shared_ptr<const PrinterDiscovery> discovery =
        providers.read(printerDiscoveryProvider);
    co_return co_await discovery->find(connection);
}

QCoro::Task<hw::PrinterStatus> checkPrinter(Providers& providers, HardwareSettings settings)
{
    co_return co_await printerStatus(providers.read(printerFactoryProvider)(settings));
}

QCoro::Task<> printTestPage(Providers& providers, AppLocalizations l)
{
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    const PrintService service = co_await settledValue(providers, printServiceProvider);
    const PrintDocuments documents(services->database(), std::move(l),
                                   providers.read(wallClockProvider));
    co_await printTestPage(documents, service);
}

QCoro::Task<bool> openDrawerAsManager(Providers& providers)
{
    const std::optional<StaffSession> staff = providers.read(staffSessionProvider);
    // Both refusals come before the print service is awaited, so a refused call never gets as far
    // as the printer.
    if (!staff)
        co_return false;
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    const std::set<std::string> permissions =
        co_await services->records().permissionsOf(staff->userId);
    if (!permissions.contains("shifts.manage"))
        co_return false;
    const PrintService service = co_await settledValue(providers, printServiceProvider);
    // An exception here passes to the caller and is not turned into false, which stands for a
    // refusal alone.
    co_await service.openDrawerForCash();
    co_return true;
}

} // namespace pos::app
