// Reads the Bluetooth daemon's object tree for paired devices.
#include "pos_app/platform/linux/bluez_paired_devices.h"

#ifndef Q_OS_WIN

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QVariantMap>
#include <qcoro/qcorodbuspendingcall.h>

namespace pos::app {
namespace {

// Asks the Bluetooth daemon for its whole object tree in one D-Bus call and picks out the paired
// devices while reading through the nested reply. The outer loop walks the objects, deviceOf walks
// one object's interfaces, and pairedDevice judges the properties of the one interface that
// counts. The loops share the read position of a single QDBusArgument, so each entry must be read
// to its end even when it is not wanted. A failed call gives an empty list, not an exception.
constexpr auto deviceInterface = "org.bluez.Device1";

std::optional<BluetoothDeviceInfo> pairedDevice(const QVariantMap& properties)
{
    // A property that is missing reads as an invalid QVariant, whose toBool() is false, so a
    // device that does not state Paired is left out.
    if (!properties.value(QStringLiteral("Paired")).toBool())
        return std::nullopt;
    const QString address = properties.value(QStringLiteral("Address")).toString();
    QString name = properties.value(QStringLiteral("Alias")).toString();
    if (name.isEmpty())
        name = properties.value(QStringLiteral("Name")).toString();
    return BluetoothDeviceInfo{name.isEmpty() ? address : name, address};
}

// One object's interfaces (a{sa{sv}}): the paired device it describes, if any.
std::optional<BluetoothDeviceInfo> deviceOf(const QDBusArgument& interfaces)
{
    std::optional<BluetoothDeviceInfo> device;
    interfaces.beginMap();
    while (!interfaces.atEnd()) {
        QString name;
        QVariantMap properties;
        interfaces.beginMapEntry();
        // The properties are taken out before the name is compared, because the read position has
        // to pass them to reach the next interface.
        interfaces >> name >> properties;
        interfaces.endMapEntry();
        if (name == QLatin1String(deviceInterface))
            device = pairedDevice(properties);
    }
    interfaces.endMap();
    return device;
}

} // namespace

QCoro::Task<std::vector<BluetoothDeviceInfo>> bluezPairedDevices(QDBusConnection bus)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = co_await bus.asyncCall(call);
    std::vector<BluetoothDeviceInfo> found;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        co_return found;
    const QVariant answer = reply.arguments().constFirst();
    if (!answer.canConvert<QDBusArgument>())
        co_return found;
    // Being const selects the reading overloads of beginMapEntry and endMapEntry; the non-const
    // ones are for building a message.
    const auto objects = answer.value<QDBusArgument>();
    // Reading a value of another shape would read garbage: the whole answer is checked first.
    if (objects.currentSignature() != QLatin1String("a{oa{sa{sv}}}"))
        co_return found;
    objects.beginMap();
    while (!objects.atEnd()) {
        QDBusObjectPath path;
        objects.beginMapEntry();
        objects >> path;
        if (auto device = deviceOf(objects))
            found.push_back(std::move(*device));
        objects.endMapEntry();
    }
    objects.endMap();
    co_return found;
}

} // namespace pos::app

#endif
