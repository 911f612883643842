// Paired Bluetooth devices read from a stand-in for the Bluetooth daemon, served on the test
// session's own bus.
#include "pos_app/platform/bluetooth_port.h"
#include "pos_app/platform/linux/bluez_paired_devices.h"
#include "pos_app/platform/linux/linux_bluetooth_plugin.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_timers.h"

#include <gmock/gmock.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>

namespace pos::test {
namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

// The daemon's object manager at "/", answering with whatever the test puts in `answer`.
class FakeBluez : public QDBusVirtualObject {
public:
    // Sent as the single argument of the reply, so its type decides the D-Bus signature the asking
    // side sees.
    QVariant answer;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false leaves other calls to Qt; true would claim they had been answered here.
        if (message.member() != u"GetManagedObjects")
            return false;
        connection.send(message.createReply(answer));
        return true;
    }
};

class BluezTest : public testing::Test {
protected:
    static constexpr auto serverName = "fake-bluez";
    // A connection apart from sessionBus(), on which the tests ask, so question and answer cross
    // the bus between two peers as they would with a real daemon.
    QDBusConnection server = QDBusConnection::connectToBus(QDBusConnection::SessionBus, serverName);
    FakeBluez bluez;

    void SetUp() override
    {
        // Both types must be registered before a reply is sent, or Qt could not marshal the nested
        // maps.
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<ManagedObjects>();
        // Skipping here leaves out the test body, but TearDown still runs.
        if (!server.isConnected() || !QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus: run under scripts/test-session";
        ASSERT_TRUE(server.registerService("org.bluez"));
        ASSERT_TRUE(server.registerVirtualObject("/", &bluez));
    }
    void TearDown() override
    {
        // The object is unregistered while `bluez` is still alive. Dropping the named connection
        // lets the next test open a fresh one under the same name.
        server.unregisterObject("/");
        server.unregisterService("org.bluez");
        QDBusConnection::disconnectFromBus(serverName);
    }

    static Interfaces device(const QString& address, bool paired, const QString& alias,
                             const QString& name)
    {
        QVariantMap properties{{"Address", address}, {"Paired", paired}, {"Name", name}};
        // Only a null alias leaves the property out; an empty but non-null one would still be
        // sent.
        if (!alias.isNull())
            properties.insert("Alias", alias);
        return {{"org.freedesktop.DBus.Introspectable", {}}, {"org.bluez.Device1", properties}};
    }
};

TEST_F(BluezTest, PairedDevicesInTheDaemonsOrderByAliasElseName)
{
    // The map sorts by object path, so the reply holds the adapter, then AA, BB and CC. The
    // adapter has no Device1 interface and BB is not paired, which leaves two devices; CC has no
    // alias and goes by its name.
    ManagedObjects objects;
    objects[QDBusObjectPath("/org/bluez/hci0")] = {{"org.bluez.Adapter1", {{"Powered", true}}}};
    objects[QDBusObjectPath("/org/bluez/hci0/dev_00_11_22_33_44_AA")] =
        device("00:11:22:33:44:AA", true, "Counter printer", "PT-210");
    objects[QDBusObjectPath("/org/bluez/hci0/dev_00_11_22_33_44_BB")] =
        device("00:11:22:33:44:BB", false, "Headset", "Headset");
    objects[QDBusObjectPath("/org/bluez/hci0/dev_00_11_22_33_44_CC")] =
        device("00:11:22:33:44:CC", true, QString(), "MTP-II");
    bluez.answer = QVariant::fromValue(objects);

    // Through the real Bluetooth link and its port, asking this bus instead of the system's.
    const auto plugin = std::make_shared<app::LinuxBluetoothPlugin>(
        QDBusConnection::sessionBus(), std::make_shared<ManualTimers>());
    const app::PluginBluetoothPort port(plugin);
    EXPECT_EQ(awaitTask(port.devices()),
              (std::vector<app::BluetoothDeviceInfo>{{"Counter printer", "00:11:22:33:44:AA"},
                                                     {"MTP-II", "00:11:22:33:44:CC"}}));
}

TEST_F(BluezTest, AnswerOfAnotherShapeIsNoDevice)
{
    // A plain string, and a map keyed by strings instead of object paths: neither has the shape of
    // managed objects, and both must end as an empty list, not as an exception.
    for (const QVariant& answer :
         {QVariant(QStringLiteral("devices")), QVariant(QVariantMap{{"/org/bluez", 1}})}) {
        SCOPED_TRACE(answer.typeName());
        bluez.answer = answer;
        EXPECT_TRUE(awaitTask(app::bluezPairedDevices(QDBusConnection::sessionBus())).empty());
    }
}

} // namespace
} // namespace pos::test
