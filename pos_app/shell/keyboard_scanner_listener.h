// Keyboard-wedge scanners work on every routed page: this wraps the page and keeps the scanner
// attached, with the stored scanner settings, for as long as the page is shown.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

namespace pos::app {

class KeyboardScanner;

class KeyboardScannerListener : public QWidget {
    Q_OBJECT
public:
    // Takes `child` as its only content. The scanner feeds the program's barcode source.
    KeyboardScannerListener(QWidget* child, Providers& providers, QWidget* parent = nullptr);
    ~KeyboardScannerListener() override;

    KeyboardScanner& scanner() const { return *m_scanner; }

private:
    // Settings that are loading or failed to load leave the scanner with the ones it has.
    void followSettings();

    Providers& m_providers;
    KeyboardScanner* m_scanner;
    Subscription m_settings;
};

} // namespace pos::app
