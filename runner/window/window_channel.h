// The window channel "vantaro/window": the application's calls to the main window.
#pragma once

#include "pos_app/platform/method_channel.h"

#include <QPointer>

namespace pos::app {

class MainWindow;

// The answer to one call; throws MethodChannelException for a bad argument or an unknown
// method. "close" answers before the window goes.
ChannelValue windowCall(MainWindow& window, const QString& method, const ChannelValue& argument);

// Answers the channel for as long as it lives.
class WindowChannel {
public:
    WindowChannel(MethodChannels& channels, MainWindow& window);
    ~WindowChannel();
    WindowChannel(const WindowChannel&) = delete;
    WindowChannel& operator=(const WindowChannel&) = delete;

private:
    MethodChannels* m_channels;
};

} // namespace pos::app
