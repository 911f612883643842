// In-process method calls delivered through the event loop.
#include "pos_app/platform/method_channel.h"

#include "pos_app/platform/event_loop_wait.h"

#include <chrono>
#include <utility>

namespace pos::app {

MethodChannelException::MethodChannelException(MethodFailure failure, QString code, QString message)
    : m_failure(failure), m_code(std::move(code)), m_message(std::move(message)),
      m_text(
          ("MethodChannelException(" + m_code + (m_message.isEmpty() ? "" : ": " + m_message) + ")")
              .toStdString())
{
}

MethodChannelException MethodChannelException::notImplemented(const QString& method)
{
    return {MethodFailure::notImplemented, QStringLiteral("not_implemented"), method};
}

void MethodChannels::setHandler(const QString& channel, MethodHandler handler)
{
    if (handler)
        (*m_handlers)[channel] = std::move(handler);
    else
        m_handlers->erase(channel);
}

bool MethodChannels::hasHandler(const QString& channel) const
{
    return m_handlers->contains(channel);
}

QCoro::Task<ChannelValue> MethodChannels::invoke(QString channel, QString method,
                                                 ChannelValue argument)
{
    // `this` may be gone once the call's turn comes.
    const std::weak_ptr<Handlers> channels = m_handlers;
    co_await waitOnEventLoop(std::chrono::milliseconds(0)); // the next turn of the event loop
    const std::shared_ptr<Handlers> handlers = channels.lock();
    const auto found = handlers ? handlers->find(channel) : Handlers::iterator();
    if (!handlers || found == handlers->end())
        throw MethodChannelException(MethodFailure::noHandler, QStringLiteral("no_handler"),
                                     channel);
    // A copy, so a handler that replaces itself while it runs stays alive.
    const MethodHandler handler = found->second;
    try {
        co_return co_await handler(method, argument);
    } catch (const MethodChannelException&) {
        throw;
    } catch (const std::exception& error) {
        throw MethodChannelException(MethodFailure::error, QStringLiteral("error"),
                                     QString::fromUtf8(error.what()));
    }
}

} // namespace pos::app
