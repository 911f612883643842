// The printer settings page's work with the printers, on the app-wide services.
#include "pos_app/state/printer_settings_actions.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/printing/print_documents.h"
#include "pos_app/printing/printer_session.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/print_state.h"
#include "pos_app/state/settled_value.h"
#include "pos_app/state/staff_session.h"
#include "pos_hardware/hardware_exception.h"

namespace pos::app {
namespace {

constexpr std::int64_t defaultPort = 9100;

std::int64_t portOf(const QString& text)
{
    const QString port = text.trimmed();
    // Five digits at most: longer text is out of range whatever it says, and never overflows.
    if (port.isEmpty() || port.size() > 5)
        return defaultPort;
    std::int64_t value = 0;
    for (const QChar c : port) {
        if (c < u'0' || c > u'9')
            return defaultPort;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value >= 1 && value <= 65535 ? value : defaultPort;
}

} // namespace

std::vector<PrinterConnection> offeredPrinterConnections(Providers& providers)
{
    std::vector<PrinterConnection> offered{PrinterConnection::none, PrinterConnection::windows,
                                           PrinterConnection::network};
#ifndef Q_OS_WIN
    offered.push_back(PrinterConnection::usb);
    if (const auto bluetooth = providers.read(bluetoothPluginProvider);
        bluetooth && bluetooth->hasAdapter())
        offered.push_back(PrinterConnection::bluetooth);
#else
    (void)providers;
#endif
    return offered;
}

HardwareSettings storedPrinterSettings(const HardwareSettings& working, const QString& host,
                                       const QString& port)
{
    return working.copyWith({.host = host.trimmed().toStdString(), .port = portOf(port)});
}

QCoro::Task<std::vector<FoundPrinter>> findPrinters(Providers& providers,
                                                    PrinterConnection connection)
{
    const std::shared_ptr<const PrinterDiscovery> discovery =
        providers.read(printerDiscoveryProvider);
    co_return co_await discovery->find(connection);
}

QCoro::Task<hw::PrinterStatus> checkPrinter(Providers& providers, HardwareSettings settings)
{
    const std::unique_ptr<hw::ReceiptPrinter> printer =
        providers.read(printerFactoryProvider)(settings);
    if (!printer)
        throw hw::HardwareException(hw::HardwareFailure::unsupported,
                                    QStringLiteral("No printer is set up"));
    hw::PrinterStatus status = hw::PrinterStatus::unknown;
    co_await usePrinter(*printer, [&status](hw::ReceiptPrinter& connected) -> QCoro::Task<> {
        status = co_await connected.status();
    });
    co_return status;
}

QCoro::Task<> printTestPage(Providers& providers, AppLocalizations l)
{
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    const PrintService service = co_await settledValue(providers, printServiceProvider);
    const PrintDocuments documents(services->database(), std::move(l),
                                   providers.read(wallClockProvider));
    const hw::ReceiptDocument page = co_await documents.testPage(service.settings());
    co_await service.print(page, false);
}

QCoro::Task<bool> openDrawerAsManager(Providers& providers)
{
    const std::optional<StaffSession> staff = providers.read(staffSessionProvider);
    if (!staff)
        co_return false;
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    const std::set<std::string> permissions =
        co_await services->records().permissionsOf(staff->userId);
    if (!permissions.contains("shifts.manage"))
        co_return false;
    const PrintService service = co_await settledValue(providers, printServiceProvider);
    co_await service.openDrawerForCash();
    co_return true;
}

} // namespace pos::app
