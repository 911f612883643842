// The application's side of the window channel that the runner answers: full screen, minimise,
// close and placing the customer display window.
#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pos::app {

class MethodChannels;

// Where the runner put the customer display window.
enum class DisplayPlacement { secondMonitor, sameMonitor, none };

// Stateless; a failure of the channel (no handler, an error reply) reaches the caller.
class DesktopWindow {
public:
    static constexpr auto channelName = "vantaro/window";

    explicit DesktopWindow(MethodChannels& channels) : m_channels(&channels) {}

    // The window's full-screen state afterwards; a missing answer counts as not full screen.
    QCoro::Task<bool> setFullScreen(bool fullScreen) const;
    QCoro::Task<> minimize() const;
    // Closing the main window ends the program normally.
    QCoro::Task<> close() const;
    // Sets the display window's title, places it and shows it without taking the focus.
    QCoro::Task<DisplayPlacement> showCustomerDisplay(std::optional<QString> title) const;

private:
    MethodChannels* m_channels;
};

} // namespace pos::app
