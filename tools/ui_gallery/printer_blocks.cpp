// Sample printer settings and printers found, in English and in Arabic.
#include "tools/ui_gallery/printer_blocks.h"

#include "pos_app/screens/hardware/printer_settings_screen.h"
#include "pos_app/state/hardware_state.h"
#include "pos_app/state/print_state.h"
#include "pos_hardware/hardware_exception.h"
#include "tools/ui_gallery/gallery_sample.h"

#include <QCoreApplication>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Gives the page the settings passed to the constructor: build() returns them without awaiting
// anything. They are a member, so co_return copies them and a second build gives the same values.
class StoredSettings : public HardwareSettingsNotifier {
public:
    explicit StoredSettings(HardwareSettings settings) : m_settings(std::move(settings)) {}
    QCoro::Task<HardwareSettings> build() override { co_return m_settings; }

private:
    HardwareSettings m_settings;
};

// Two receipt queues, or a search that fails as when the spooler cannot be reached.
class SampleDiscovery : public PrinterDiscovery {
public:
    explicit SampleDiscovery(bool fails) : m_fails(fails) {}
    QCoro::Task<std::vector<FoundPrinter>> find(PrinterConnection) const override
    {
        // Inside a coroutine the throw does not leave find() itself: the task keeps the exception
        // and raises it where the result is awaited.
        if (m_fails)
            throw hw::HardwareException(hw::HardwareFailure::offline);
        // The connection type is not looked at, so each kind of search gives the same two
        // printers. The first carries the same text as the printer chosen in printQueues(); change
        // both together.
        co_return std::vector<FoundPrinter>{
            {QStringLiteral("Receipt-80"), QStringLiteral("Receipt-80")},
            {QStringLiteral("Kitchen"), QStringLiteral("Kitchen")}};
    }

private:
    bool m_fails;
};

// The page over the stored settings, once it has loaded and searched. No Bluetooth link: the
// chips offered do not depend on the machine that draws the picture.
QWidget* page(Language language, HardwareSettings settings, bool searchFails)
{
    auto* sample = new Sample(language);
    Providers& providers = sample->providers();
    // The overrides go in before the screen is built, so its first reads already find the sample
    // values. The settings are captured by value because the provider keeps the lambda and may
    // call it after this function has returned.
    providers.overrideWith(hardwareSettingsProvider,
                           AsyncNotifierProvider<HardwareSettingsNotifier>(
                               [settings] { return std::make_unique<StoredSettings>(settings); }));
    providers.overrideWith(printerDiscoveryProvider,
                           Provider<std::shared_ptr<const PrinterDiscovery>>([searchFails](Ref) {
                               return std::shared_ptr<const PrinterDiscovery>(
                                   std::make_shared<SampleDiscovery>(searchFails));
                           }));
    providers.overrideWith(bluetoothPluginProvider,
                           Provider<std::shared_ptr<BluetoothPlugin>>(
                               [](Ref) { return std::shared_ptr<BluetoothPlugin>(); }));
    sample->hold(new PrinterSettingsScreen(providers));
    // Loading and searching go on through the event loop, and work handled in one pass can queue
    // more for the next. The count is fixed at 20 and does not depend on the state of the page, so
    // the sample answers have to come back without delay.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    return sample;
}

QWidget* noPrinter(Language language)
{
    return page(language, HardwareSettings{}, false);
}

QWidget* networkPrinter(Language language)
{
    HardwareSettings settings{.connection = PrinterConnection::network, .host = "192.168.1.50"};
    settings.paper = hw::PaperWidth::mm58;
    settings.autoPrint = true;
    settings.drawer = true;
    return page(language, settings, false);
}

QWidget* printQueues(Language language)
{
    HardwareSettings settings{.connection = PrinterConnection::windows,
                              .printerName = "Receipt-80",
                              .printerAddress = "Receipt-80"};
    return page(language, settings, false);
}

QWidget* failedSearch(Language language)
{
    // These settings name no printer, and the last argument makes find() fail with
    // hw::HardwareFailure::offline.
    return page(language, HardwareSettings{.connection = PrinterConnection::windows}, true);
}

} // namespace

QList<GalleryBlock> printerBlocks()
{
    return {
        {QStringLiteral("printer-settings-none"), QSize(900, 560), noPrinter, BlockKind::screen},
        {QStringLiteral("printer-settings-network"), QSize(900, 1000), networkPrinter,
         BlockKind::screen},
        {QStringLiteral("printer-settings-queues"), QSize(900, 1100), printQueues},
        {QStringLiteral("printer-settings-error"), QSize(900, 1000), failedSearch},
    };
}

} // namespace pos::gallery
