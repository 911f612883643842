// The window channel client.
#include "pos_app/platform/desktop_window.h"

#include "pos_app/platform/method_channel.h"

namespace pos::app {

QCoro::Task<bool> DesktopWindow::setFullScreen(bool fullScreen) const
{
    const ChannelValue reply =
        co_await m_channels->invoke(channelName, QStringLiteral("setFullScreen"), fullScreen);
    // The type is tested first because get<bool> throws on a JSON value that is not a boolean.
    co_return reply.is_boolean() && reply.get<bool>();
}

QCoro::Task<> DesktopWindow::minimize() const
{
    co_await m_channels->invoke(channelName, QStringLiteral("minimize"));
}

QCoro::Task<> DesktopWindow::close() const
{
    co_await m_channels->invoke(channelName, QStringLiteral("close"));
}

QCoro::Task<DisplayPlacement> DesktopWindow::showCustomerDisplay(std::optional<QString> title) const
{
    // An absent title is sent as JSON null, which keeps it distinct from an empty one.
    const ChannelValue argument =
        title ? ChannelValue(title->toStdString()) : ChannelValue(nullptr);
    const ChannelValue reply =
        co_await m_channels->invoke(channelName, QStringLiteral("showCustomerDisplay"), argument);
    // Comparing a JSON value with a text is simply false for another type, so a null or unfamiliar
    // reply falls through to none instead of throwing.
    if (reply == "second_monitor")
        co_return DisplayPlacement::secondMonitor;
    if (reply == "same_monitor")
        co_return DisplayPlacement::sameMonitor;
    co_return DisplayPlacement::none;
}

} // namespace pos::app
