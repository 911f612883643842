// The main window's side of the customer display that is a second window of this program.
#pragma once

#include "pos_app/platform/desktop_window.h"
#include "pos_app/platform/method_channel.h"
#include "pos_hardware/customer_display.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace pos::app {

class SecondaryWindows;

// The window argument that marks the customer display window: {"role":"customer_display"}.
QString customerDisplayArguments();
// Whether a window's argument text is that mark: a JSON object whose "role" is
// "customer_display". Any other text, however long or broken, is not.
bool isCustomerDisplayArguments(const QString& argument);

// The display window is opened once, on first use, and every later use waits on that same
// opening. Once a show has failed the display stays out of use: every show throws the hardware
// failure "offline" at once, so a broken display never slows down selling.
class WindowCustomerDisplay : public hw::CustomerDisplay {
public:
    using Delay = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
    using Log = std::function<void(std::string_view)>;

    static constexpr int maxPingAttempts = 100;
    static constexpr std::chrono::milliseconds pingInterval{100};

    WindowCustomerDisplay(QString title, DesktopWindow window, SecondaryWindows& windows,
                          Delay delay = {}, Log log = {});
    ~WindowCustomerDisplay() override;

    // Whether the display window answers; opens and places it when needed. Never marks the
    // display failed.
    QCoro::Task<bool> isAvailable();
    // Where the runner last put the window; none before it first placed it.
    std::optional<DisplayPlacement> placement() const { return m_placement; }

    QCoro::Task<> showCart(core::CustomerDisplayCart cart) override;
    QCoro::Task<> showIdle() override;
    QCoro::Task<> hide() override;

    const QString& title() const { return m_title; }

    // The window's opening, shared with the task that opens it.
    struct Opening;

private:
    QCoro::Task<int> opened();
    QCoro::Task<int> openedAndPlaced();
    QCoro::Task<> show(ChannelValue state);

    QString m_title;
    DesktopWindow m_window;
    SecondaryWindows* m_windows;
    Delay m_delay;
    Log m_log;
    std::shared_ptr<Opening> m_opening;
    std::optional<DisplayPlacement> m_placement;
    bool m_shown = false;
    bool m_failed = false;
};

} // namespace pos::app
