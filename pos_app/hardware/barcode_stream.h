// The till's one stream of scanned barcodes, fed by the scanners and the camera.
#pragma once

#include "pos_app/platform/clocks.h"
#include "pos_hardware/barcode_source.h"

#include <QString>

#include <chrono>
#include <optional>

namespace pos::app {

// Screens subscribe through scanned(); each scan reaches, synchronously, the receivers connected
// when it is added (a receiver disconnected by an earlier one during the delivery gets nothing).
class AppBarcodeSource : public hw::BarcodeSource {
    Q_OBJECT

public:
    // A camera keeps reporting a code while it stays in view; repeats closer than this are one.
    static constexpr std::chrono::milliseconds cameraRepeatWindow{1500};

    // Reads the system's monotonic clock.
    explicit AppBarcodeSource(QObject* parent = nullptr);
    // Only differences of two readings of `clock` count.
    explicit AppBarcodeSource(MonotonicClock clock, QObject* parent = nullptr);

    // Broadcasts the trimmed code; a blank one is ignored, and so is everything after close().
    void add(const QString& code);
    // A camera's report: the same code again within the repeat window is dropped, and every such
    // repeat starts the window again, so a code held in view is added once.
    void addFromCamera(const QString& code);
    // Ends the stream: tells the receivers through closed(), then delivers nothing more.
    void close();
    bool isClosed() const { return m_closed; }

signals:
    void closed();

private:
    MonotonicClock m_clock;
    std::optional<QString> m_lastCameraCode;
    std::chrono::microseconds m_lastCameraTime{};
    bool m_closed = false;
};

} // namespace pos::app
