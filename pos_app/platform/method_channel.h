// In-process method calls between the windows of this program and the runner: a channel name,
// a method name and one value, answered through the event loop.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <qcoro/qcorotask.h>
#include <nlohmann/json.hpp>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pos::app {

using ChannelValue = Json;

// How a call failed: the handler answered with an error, does not know the method, or nobody
// answers the channel yet.
enum class MethodFailure { error, notImplemented, noHandler };

class MethodChannelException : public std::exception {
public:
    MethodChannelException(MethodFailure failure, QString code, QString message = {});

    static MethodChannelException notImplemented(const QString& method);

    MethodFailure failure() const { return m_failure; }
    const QString& code() const { return m_code; }
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    MethodFailure m_failure;
    QString m_code;
    QString m_message;
    std::string m_text;
};

// Answers one call; throws MethodChannelException for an error reply (notImplemented for a
// method it does not know). Any other exception becomes an error reply with the code "error".
using MethodHandler =
    std::function<QCoro::Task<ChannelValue>(const QString& method, const ChannelValue& argument)>;

// The channels of one process. A call is delivered on a later turn of the event loop, never
// inside the caller's own stack, so a handler may itself call out without re-entering its caller.
class MethodChannels {
public:
    // An empty handler removes the channel's handler.
    void setHandler(const QString& channel, MethodHandler handler);
    bool hasHandler(const QString& channel) const;

    // The handler's answer; the handler is looked up when the call is delivered. A call still
    // waiting for its turn when the channels are destroyed fails with noHandler.
    QCoro::Task<ChannelValue> invoke(QString channel, QString method,
                                     ChannelValue argument = nullptr);

private:
    using Handlers = std::map<QString, MethodHandler>;
    // Shared with the calls waiting for their turn, which may outlive this object.
    std::shared_ptr<Handlers> m_handlers = std::make_shared<Handlers>();
};

} // namespace pos::app
