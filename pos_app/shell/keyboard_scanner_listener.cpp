// The keyboard-wedge scanner around each routed page.
#include "pos_app/shell/keyboard_scanner_listener.h"

#include "pos_app/hardware/scanners.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/hardware_state.h"

#include <QVBoxLayout>

namespace pos::app {

// Ties a keyboard scanner to the life of the widget around a page: it is attached during
// construction and detached in the destructor. In between, followSettings() hands it the stored
// settings, at once and again whenever the provider reports a change.
KeyboardScannerListener::KeyboardScannerListener(QWidget* child, Providers& providers,
                                                 QWidget* parent)
    : QWidget(parent), m_providers(providers),
      m_scanner(new KeyboardScanner(*providers.read(barcodeSourceProvider),
                                    providers.read(monotonicClockProvider), this))
{
    setObjectName(QStringLiteral("keyboard-scanner-listener"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_scanner->attach();
    m_settings = providers.listen(hardwareSettingsProvider, [this] { followSettings(); });
    // Applies settings that are already loaded, without waiting for the next change.
    followSettings();
}

KeyboardScannerListener::~KeyboardScannerListener()
{
    // The scanner is a child of this widget and is deleted only later, by the base destructor, so
    // the pointer still holds here.
    m_scanner->detach();
}

void KeyboardScannerListener::followSettings()
{
    if (const HardwareSettings* settings = m_providers.read(hardwareSettingsProvider).dataOrNull())
        m_scanner->setSettings(*settings);
}

} // namespace pos::app
