// Keyboard-wedge barcode scanners: a scanner types the code as fast key presses and ends it with
// Enter or Tab; this tells such a burst from a person typing.
#pragma once

#include "pos_app/hardware/barcode_stream.h"
#include "pos_app/hardware/hardware_settings.h"
#include "pos_app/platform/clocks.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QKeyEvent;

namespace pos::app {

class KeyboardScanner : public QObject {
    Q_OBJECT
public:
    // The settings are the defaults until setSettings gives the stored ones.
    KeyboardScanner(AppBarcodeSource& source, MonotonicClock clock, QObject* parent = nullptr);
    ~KeyboardScanner() override;

    // Sees every key press of the application, before the focused control does.
    void attach();
    void detach();
    void setSettings(const HardwareSettings& settings) { m_settings = settings; }
    const HardwareSettings& settings() const { return m_settings; }

    // True only when the key ends an accepted scan. Key releases change nothing.
    bool handle(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Outcome { notEnded, rejected, emptyAccepted, delivered };
    Outcome take(const QKeyEvent& event);
    Outcome finish();
    bool isEndKey(int key) const;
    void reset();
    static bool inTextField();

    AppBarcodeSource& m_source;
    MonotonicClock m_clock;
    HardwareSettings m_settings;
    QString m_buffer;
    std::optional<std::chrono::microseconds> m_lastKeyTime;
    bool m_attached = false;
};

} // namespace pos::app
