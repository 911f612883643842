// Turning raw scanner and camera text into broadcast scans.
#include "pos_app/hardware/barcode_stream.h"

namespace pos::app {

AppBarcodeSource::AppBarcodeSource(QObject* parent)
    : AppBarcodeSource(systemMonotonicClock(), parent)
{
}

AppBarcodeSource::AppBarcodeSource(MonotonicClock clock, QObject* parent)
    : hw::BarcodeSource(parent), m_clock(std::move(clock))
{
}

void AppBarcodeSource::add(const QString& code)
{
    const QString trimmed = code.trimmed();
    if (m_closed || trimmed.isEmpty())
        return;
    emit scanned(hw::BarcodeScan(trimmed));
}

void AppBarcodeSource::addFromCamera(const QString& code)
{
    const std::chrono::microseconds now = m_clock();
    // Compared as the camera gave it, before trimming.
    const bool repeat = m_lastCameraCode == code && now - m_lastCameraTime < cameraRepeatWindow;
    m_lastCameraTime = now;
    if (repeat)
        return;
    m_lastCameraCode = code;
    add(code);
}

void AppBarcodeSource::close()
{
    if (m_closed)
        return;
    m_closed = true;
    emit closed();
}

} // namespace pos::app
