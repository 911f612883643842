// The window channel's methods.
#include "runner/window/window_channel.h"

#include "pos_app/platform/desktop_window.h"
#include "runner/window/main_window.h"

#include <QMetaObject>

namespace pos::app {

namespace {

// A named coroutine with its arguments by value: the call outlives the handler's own copy.
QCoro::Task<ChannelValue> answer(QPointer<MainWindow> window, QString method, ChannelValue argument)
{
    // The pointer turns null when the window is destroyed. Thrown inside the coroutine, the
    // failure reaches whoever awaits the task.
    if (!window)
        throw MethodChannelException(MethodFailure::noHandler, QStringLiteral("no_handler"));
    co_return windowCall(*window, method, argument);
}

} // namespace

ChannelValue windowCall(MainWindow& window, const QString& method, const ChannelValue& argument)
{
    if (method == QLatin1String("setFullScreen")) {
        // Only a real boolean passes: 1 or "true" is refused before the window changes.
        if (!argument.is_boolean())
            throw MethodChannelException(MethodFailure::error, QStringLiteral("bad_arguments"));
        window.setFullScreen(argument.get<bool>());
        return window.fullScreen();
    }
    if (method == QLatin1String("minimize")) {
        window.showMinimized();
        return true;
    }
    if (method == QLatin1String("close")) {
        // Queued, because a direct close would save, emit closed and start the quit before this
        // call has answered.
        QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    if (method == QLatin1String("isFullScreen"))
        return window.fullScreen();
    if (method == QLatin1String("showCustomerDisplay")) {
        // An argument of another kind becomes an empty title, which leaves the display's title as
        // it is.
        const QString title =
            argument.is_string() ? QString::fromStdString(argument.get<std::string>()) : QString();
        return window.showCustomerDisplay(title).toStdString();
    }
    throw MethodChannelException::notImplemented(method);
}

WindowChannel::WindowChannel(MethodChannels& channels, MainWindow& window) : m_channels(&channels)
{
    // The handler holds a QPointer, not a reference, so a call that comes after the window has
    // gone is answered with no_handler.
    m_channels->setHandler(DesktopWindow::channelName,
                           [target = QPointer<MainWindow>(&window)](const QString& method,
                                                                    const ChannelValue& argument) {
                               return answer(target, method, argument);
                           });
}

WindowChannel::~WindowChannel()
{
    // The channels must outlive this object, since the handler is removed through them here.
    m_channels->setHandler(DesktopWindow::channelName, nullptr);
}

} // namespace pos::app
