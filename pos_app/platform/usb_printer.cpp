// USB printing over the channel, and its failures as hardware failures.
#include "pos_app/platform/usb_printer.h"

#include "pos_hardware/hardware_exception.h"

#include <cstdint>
#include <utility>

namespace pos::app {
namespace {

using hw::HardwareException;
using hw::HardwareFailure;

// A value the native side sent where text belongs, as text: numbers and others in their JSON
// form, a missing value as "null".
QString textOf(const ChannelValue& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

ChannelValue idArgument(const QString& id)
{
    return ChannelValue{{"id", id.toStdString()}};
}

} // namespace

UsbPrinter::UsbPrinter(QString deviceId, std::shared_ptr<MethodChannels> channels)
    : m_deviceId(std::move(deviceId)), m_channels(std::move(channels))
{
}

QCoro::Task<std::vector<UsbDeviceInfo>> UsbPrinter::devices(MethodChannels& channels)
{
    const ChannelValue answer =
        co_await channels.invoke(QString::fromLatin1(channelName), QStringLiteral("devices"));
    std::vector<UsbDeviceInfo> found;
    if (!answer.is_array())
        co_return found;
    for (const ChannelValue& entry : answer) {
        // Only maps describe a printer; anything else in the list is no printer at all.
        if (!entry.is_object())
            continue;
        const auto field = [&entry](const char* key) {
            const auto value = entry.find(key);
            return textOf(value == entry.end() ? ChannelValue() : *value);
        };
        found.push_back({field("name"), field("id")});
    }
    co_return found;
}

QCoro::Task<> UsbPrinter::connect()
{
    if (m_connected)
        co_return;
    co_await call(QStringLiteral("connect"), idArgument(m_deviceId));
    m_connected = true;
}

QCoro::Task<hw::PrinterStatus> UsbPrinter::status()
{
    co_return m_connected ? hw::PrinterStatus::unknown : hw::PrinterStatus::offline;
}

QCoro::Task<> UsbPrinter::printDocument(hw::EncodedDocument document)
{
    if (!m_connected)
        throw HardwareException(HardwareFailure::notConnected);
    const QByteArray& bytes = document.bytes();
    ChannelValue argument = idArgument(m_deviceId);
    argument["bytes"] = ChannelValue::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    co_await call(QStringLiteral("write"), std::move(argument));
}

QCoro::Task<> UsbPrinter::disconnect()
{
    if (!m_connected)
        co_return;
    m_connected = false;
    co_await call(QStringLiteral("disconnect"), idArgument(m_deviceId));
}

QCoro::Task<> UsbPrinter::call(QString method, ChannelValue argument)
{
    try {
        co_await m_channels->invoke(QString::fromLatin1(channelName), method, std::move(argument));
    } catch (const MethodChannelException& failure) {
        // Nobody answering the channel, or an answer that does not know the method: this
        // platform cannot print over USB.
        if (failure.failure() != MethodFailure::error)
            throw HardwareException(HardwareFailure::unsupported,
                                    QStringLiteral("USB printing needs Android"));
        if (method == u"write")
            m_connected = false;
        const QString message =
            failure.message().isEmpty() ? QStringLiteral("null") : failure.message();
        throw HardwareException(failure.code() == u"permission_denied"
                                    ? HardwareFailure::permissionDenied
                                    : HardwareFailure::offline,
                                failure.code() + QStringLiteral(": ") + message);
    }
}

} // namespace pos::app
