// Barcode input must keep up with its devices: reading one 1280 x 720 camera frame that holds an
// EAN-13 code, and what the keyboard-wedge filter adds to every key event of the application.
#include "pos_app/hardware/scanners.h"
#include "pos_app/camera/frame_decoder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>
#include <benchmark/benchmark.h>

#define ZX_USE_UTF8
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <chrono>

namespace {

using namespace pos::app;

QImage eanFrame()
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::EAN13);
    writer.setMargin(10);
    const auto pixels = ZXing::ToMatrix<std::uint8_t>(writer.encode("4006381333931", 380, 160));
    QImage code(pixels.width(), pixels.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            code.scanLine(y)[x] = pixels.get(x, y);
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(200, 200, 200));
    QPainter(&frame).drawImage(450, 280, code);
    return frame;
}

void decodeEanFrame(benchmark::State& state)
{
    const QImage frame = eanFrame();
    if (readBarcodes(frame) != QStringList{QStringLiteral("4006381333931")})
        state.SkipWithError("the frame's code was not read");
    for (auto _ : state)
        benchmark::DoNotOptimize(readBarcodes(frame));
}
BENCHMARK(decodeEanFrame)->Unit(benchmark::kMillisecond);

// One digit key through the window to a focused button, with the scanner attached (1) or not
// (0); the difference is the filter's cost. The clock moves 5 ms a key, as a scanner types, and
// every 20th key comes after a pause, so the buffer starts again.
void keyEventThroughWindow(benchmark::State& state)
{
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Pay"), &window);
    window.show();
    button->setFocus();
    std::chrono::microseconds now{0};
    AppBarcodeSource source([&] { return now; });
    KeyboardScanner scanner(source, [&] { return now; });
    if (state.range(0) == 1)
        scanner.attach();
    QWindow* handle = window.windowHandle();
    int keys = 0;
    for (auto _ : state) {
        now += std::chrono::milliseconds(++keys % 20 == 0 ? 60 : 5);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QCoreApplication::sendEvent(handle, &key);
    }
}
BENCHMARK(keyEventThroughWindow)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

} // namespace
