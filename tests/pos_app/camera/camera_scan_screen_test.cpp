// The camera page: barcodes drawn by the ZXing writer go through the page's frame path into the
// barcode source, repeats within the camera window are dropped, and without a camera the page
// says so.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/camera/camera_scan_screen.h"
#include "pos_app/camera/frame_decoder.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/ui/themed_text.h"
#include "tests/support/fake_clocks.h"

#include <QLocale>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QSignalSpy>

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// A 640 x 480 camera frame with the barcode of `text` in its middle, on white.
QImage frameWith(ZXing::BarcodeFormat format, const std::string& text, int width, int height)
{
    ZXing::MultiFormatWriter writer(format);
    // The margin leaves blank space around the code, which a reader needs to find where the bars
    // or modules begin and end.
    writer.setMargin(10);
    const ZXing::BitMatrix bits = writer.encode(text, width, height);
    // The matrix holds one byte per pixel, black as 0 and white as 255, so its values can be
    // copied straight into the 8-bit grey image below.
    const auto pixels = ZXing::ToMatrix<std::uint8_t>(bits);
    QImage code(pixels.width(), pixels.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            code.scanLine(y)[x] = pixels.get(x, y);
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    // Half of what is left over goes on each side: a 300 x 120 code is drawn at (170, 180).
    painter.drawImage((640 - code.width()) / 2, (480 - code.height()) / 2, code);
    return frame;
}

// Builds the page on a clock the tests move by hand and collects what the barcode source emits.
// Members are destroyed in reverse order, so the page goes before the providers it was built with,
// and the providers before the clocks their override reads.
class CameraScanScreenTest : public testing::Test {
protected:
    CameraScanScreenTest()
    {
        // The tests compare whole English sentences, so the language must not depend on the
        // machine.
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        // The override is in place before the first provider is read below, so time seen through
        // this provider moves only when a test calls clocks.pass.
        providers.overrideWith(
            app::monotonicClockProvider,
            app::Provider<app::MonotonicClock>([this](app::Ref) { return clocks.stopwatch(); }));
        QObject::connect(providers.read(app::barcodeSourceProvider).get(),
                         &app::AppBarcodeSource::scanned, &receiver,
                         [this](const hw::BarcodeScan& scan) { codes.push_back(scan.code()); });
        page = std::make_unique<app::CameraScanScreen>(providers);
    }
    // Feeds one frame and waits for the worker to read it.
    void feed(const QImage& frame)
    {
        // The spy is connected before the frame is offered, so the signal cannot come too early to
        // be counted.
        QSignalSpy decoded(&page->decoder(), &app::FrameDecoder::decoded);
        // An offer is refused while another frame is being read, so feed needs an idle decoder and
        // waits until it is idle again.
        ASSERT_TRUE(page->offerFrame(frame));
        ASSERT_TRUE(decoded.wait());
    }
    QString line() { return page->findChild<app::ThemedText*>("camera-last")->text(); }

    FakeClocks clocks;
    app::Providers providers;
    QObject receiver;
    std::vector<QString> codes;
    std::unique_ptr<app::CameraScanScreen> page;
};

TEST_F(CameraScanScreenTest, EachFormatIsReadAndAddedOnce)
{
    struct Case {
        ZXing::BarcodeFormat format;
        std::string text;
        int width;
        int height;
    };
    // The EAN-13 text carries its own check digit: 20 + 3 x 23 = 89 for the first twelve digits,
    // so the last one is 1.
    const Case cases[] = {
        {ZXing::BarcodeFormat::EAN13, "4006381333931", 300, 120},
        {ZXing::BarcodeFormat::Code128, "RV-2026-0042", 400, 120},
        {ZXing::BarcodeFormat::QRCode, "https://example.test/item/17", 240, 240},
    };
    EXPECT_EQ(
        line(),
        QStringLiteral("Point the camera at a barcode. Each product is added once; hold it away "
                       "and back to add another."));
    for (const Case& c : cases) {
        // The cases share one page and one list, so the list must start empty for ElementsAre to
        // see just this case's code.
        codes.clear();
        feed(frameWith(c.format, c.text, c.width, c.height));
        // 100 ms is well inside the repeat window, which shows that a different code is not held
        // back by the one before it.
        clocks.pass(100ms);
        EXPECT_THAT(codes, ElementsAre(QString::fromStdString(c.text)));
        EXPECT_EQ(line(), QStringLiteral("Scanned ") + QString::fromStdString(c.text));
    }
}

TEST_F(CameraScanScreenTest, TheSameCodeAgainWithinTheWindowIsDropped)
{
    const QImage frame = frameWith(ZXing::BarcodeFormat::EAN13, "4006381333931", 300, 120);
    feed(frame);
    // The reads happen at 0, 1000 and 2600 ms. The second falls inside the window and is dropped;
    // the third, 1600 ms after the second, counts as a new scan.
    clocks.pass(1000ms);
    feed(frame);
    EXPECT_EQ(codes.size(), 1u);
    clocks.pass(1600ms);
    feed(frame);
    EXPECT_EQ(codes.size(), 2u);
}

TEST_F(CameraScanScreenTest, FramesArrivingWhileOneIsReadAreDropped)
{
    const QImage frame = frameWith(ZXing::BarcodeFormat::QRCode, "ONE", 200, 200);
    QSignalSpy decoded(&page->decoder(), &app::FrameDecoder::decoded);
    EXPECT_TRUE(page->offerFrame(frame));
    // The event loop has not run since the first offer, so the first frame is still being read and
    // this one is refused, not queued.
    EXPECT_FALSE(page->offerFrame(frame));
    ASSERT_TRUE(decoded.wait());
    EXPECT_EQ(decoded.count(), 1);
    EXPECT_THAT(codes, ElementsAre(QStringLiteral("ONE")));
}

TEST_F(CameraScanScreenTest, FramesWithoutACodeAddNothing)
{
    QImage blank(640, 480, QImage::Format_RGB32);
    blank.fill(Qt::gray);
    feed(blank);
    // A null image and a single pixel must also end in a decoded signal, because feed fails
    // without one and the decoder would otherwise stay busy.
    feed(QImage());
    feed(QImage(1, 1, QImage::Format_RGB32));
    EXPECT_TRUE(codes.empty());
}

// CI has no camera: the real camera path finds none and says the camera is unavailable.
TEST_F(CameraScanScreenTest, WithoutAVideoInputTheCameraIsUnavailable)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_FALSE(page->cameraRunning());
    const auto* message = page->findChild<app::ThemedText*>("camera-message");
    EXPECT_EQ(message->text(),
              QStringLiteral("The camera could not start. Close other apps that use it and try "
                             "again."));
}

} // namespace
} // namespace pos::test
