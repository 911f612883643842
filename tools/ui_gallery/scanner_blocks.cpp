// Sample scanner settings and camera pages, in English and in Arabic.
#include "tools/ui_gallery/scanner_blocks.h"

#include "tools/ui_gallery/gallery_sample.h"

#include "pos_app/camera/camera_scan_screen.h"
#include "pos_app/screens/hardware/scanner_settings_screen.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/hardware_state.h"

#include <QCoreApplication>
#include <QLocale>
#include <QVBoxLayout>

#include <memory>

namespace pos::gallery {
namespace {

using namespace pos::app;

// Shows the scanner settings page and the camera page as they look on a till with a camera and
// saved scanner settings. scannerSample() replaces the settings and platform providers of a fresh
// Sample with the two classes here, and both page builders start from it. The replacements come
// before the page is made, so the page finds them when it first reads its providers.
class StoredScannerSettings : public HardwareSettingsNotifier {
public:
    QCoro::Task<HardwareSettings> build() override
    {
        // Only the prefix and the minimum length differ from the defaults; copyWith leaves the
        // other settings as they were.
        co_return HardwareSettings{}.copyWith({.scannerPrefix = "]C1", .scannerMinLength = 6});
    }
};

class WithCamera : public hw::PlatformInfo {
public:
    std::set<hw::InputCapability> inputs() const override
    {
        // A plain keyboard is listed beside the camera, so the device reports two ways of input.
        return {hw::InputCapability::keyboard, hw::InputCapability::camera};
    }
};

// A page with its own providers: stored scanner settings, on a device with a camera.
Sample* scannerSample(Language language)
{
    auto* sample = new Sample(language);
    sample->providers().overrideWith(hardwareSettingsProvider,
                                     AsyncNotifierProvider<HardwareSettingsNotifier>(
                                         [] { return std::make_unique<StoredScannerSettings>(); }));
    sample->providers().overrideWith(platformInfoProvider,
                                     Provider<std::shared_ptr<const hw::PlatformInfo>>(
                                         [](Ref) { return std::make_shared<WithCamera>(); }));
    return sample;
}

QWidget* scannerSettings(Language language)
{
    auto* sample = scannerSample(language);
    auto* page = new ScannerSettingsScreen(sample->providers());
    QCoreApplication::processEvents(); // the stored settings load
    // The codes go through the same barcode source the page's providers hold, after the page
    // exists, so it can receive them as new scans. They are 13, 12 and 13 characters long, above
    // the stored minimum of 6.
    for (const char* code : {"4006381333931", "RV-2026-0042", "6001234500017"})
        sample->providers().read(barcodeSourceProvider)->add(QString::fromLatin1(code));
    return sample->hold(page);
}

QWidget* cameraScan(Language language)
{
    auto* sample = scannerSample(language);
    return sample->hold(new CameraScanScreen(sample->providers()));
}

} // namespace

QList<GalleryBlock> scannerBlocks()
{
    // One builder serves both settings sizes; only the space it gets differs.
    return {
        {QStringLiteral("scanner-settings"), QSize(720, 900), scannerSettings, BlockKind::screen},
        {QStringLiteral("scanner-settings-phone"), QSize(400, 1000), scannerSettings},
        {QStringLiteral("camera-scan"), QSize(720, 560), cameraScan},
    };
}

} // namespace pos::gallery
