// What the till does as a desktop program around every screen: touch mode (full screen, the
// window bar, the on-screen keyboard), the F11 key that switches it, and the customer display
// fed from the cart.
#pragma once

#include "pos_app/state/providers.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace pos::core {
struct Cart;
}

namespace pos::app {

class FullScreenWindowBar;
class OnScreenKeyboard;

class DesktopFeatures : public QWidget {
    Q_OBJECT
public:
    // `child` is the gate and everything under it; it stays for the life of the features.
    DesktopFeatures(QWidget* child, Providers& providers, QWidget* parent = nullptr);
    ~DesktopFeatures() override;

    QWidget* child() const { return m_child; }
    // Saves the settings with touch mode inverted; nothing while they are not loaded.
    void switchTouchMode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Feed;

    void followSettings();
    void followDisplay();
    void sendCart(const core::Cart& cart);
    void applyLayout(bool touchMode);

    Providers& m_providers;
    QWidget* m_child;
    QVBoxLayout* m_column;
    QPointer<FullScreenWindowBar> m_bar;
    QPointer<OnScreenKeyboard> m_keyboard;
    // Full screen follows the flag, or nothing while the settings are not loaded.
    std::optional<bool> m_touchMode;
    bool m_layoutTouch = false;
    std::shared_ptr<Feed> m_feed;
    Subscription m_settings;
    Subscription m_cart;
    Subscription m_display;
};

} // namespace pos::app
