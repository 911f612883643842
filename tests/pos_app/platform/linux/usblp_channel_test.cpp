// The USB printer channel's Linux side on a made-up sysfs tree.
#include "pos_app/platform/linux/usblp_channel.h"
#include "pos_app/platform/usb_printer.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_timers.h"
#include "tests/support/printer_test_helpers.h"
#include "tests/support/usblp_tree.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos::test {
namespace {

using app::UsbDeviceInfo;
using app::UsbPrinter;
using UsblpChannelTest = UsblpTreeTest;
using hw::HardwareFailure;
using namespace std::chrono_literals;

TEST_F(UsblpChannelTest, ListsEachPrinterByTheBestNameItGivesAndAnIdThatOutlivesItsNode)
{
    EXPECT_EQ(devices(),
              (std::vector<UsbDeviceInfo>{{"Acme T80", "0416:5011:A1"},
                                          {"lp2", "1fc9:2016@3-2"},
                                          {"Star TSP100", "0519:0003@2-1.4"}}));
}

TEST_F(UsblpChannelTest, NodesThatCannotBeOpenedFailWithTheirCode)
{
    FifoReader outside(root.filePath("x")); // would take the bytes, were the id a path
    QDir().mkpath(nodes + "/lp10");         // a folder where the node should be
    struct Case {
        QString id;
        QString code;
    };
    for (const Case& c : {Case{"0000:0000:none", "not_found"}, Case{"../../x", "not_found"},
                          Case{"0416:5011:A1", "not_found"}, // listed, node missing
                          Case{"0519:0003@2-1.4", "io_error"}}) {
        SCOPED_TRACE(c.id.toStdString());
        UsbPrinter usb = printer(c.id);
        const hw::HardwareException failure = hardwareFailureOf(usb.connect());
        EXPECT_EQ(failure.failure(), HardwareFailure::offline);
        EXPECT_TRUE(failure.message()->startsWith(c.code + ": "))
            << failure.message()->toStdString();
    }
    EXPECT_EQ(outside.readAll(), QByteArray());
}

// The process's effective user and group made "nobody" until it goes, where they were root's.
class AsNobody {
public:
    AsNobody()
    {
        EXPECT_EQ(::setegid(nobody), 0);
        EXPECT_EQ(::seteuid(nobody), 0);
    }
    ~AsNobody()
    {
        EXPECT_EQ(::seteuid(0), 0);
        EXPECT_EQ(::setegid(0), 0);
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    static constexpr unsigned nobody = 65534;
};

TEST_F(UsblpChannelTest, NodeWithoutWriteAccessIsPermissionDenied)
{
    FifoReader reader(nodes + "/lp0");
    ::chmod(QFile::encodeName(nodes + "/lp0").constData(), 0400);
    // Root writes to a node whatever its mode: run as root, the connect goes as nobody, who may
    // walk the tree but is not the node's owner.
    std::optional<AsNobody> unprivileged;
    if (::geteuid() == 0) {
        ::chmod(QFile::encodeName(root.path()).constData(), 0755);
        unprivileged.emplace();
    }
    UsbPrinter usb = printer("0416:5011:A1");
    EXPECT_EQ(hardwareFailureOf(usb.connect()).failure(), HardwareFailure::permissionDenied);
}

TEST_F(UsblpChannelTest, PrinterThatStopsTakingBytesTimesOutOnTheTimer)
{
    FifoReader reader(nodes + "/lp0"); // opened, never read: the pipe fills up
    UsbPrinter usb = printer("0416:5011:A1");
    awaitTask(usb.connect());
    QCoro::Task<> printing = usb.printDocument(hw::EncodedDocument(QByteArray(1 << 20, 'x')));
    processEventsUntil([&] { return !timers->pending().empty(); });
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>{10s});
    timers->advance(10s);
    const hw::HardwareException failure = hardwareFailureOf(std::move(printing));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    EXPECT_TRUE(failure.message()->startsWith("timeout: ")) << failure.message()->toStdString();
    EXPECT_EQ(awaitTask(usb.status()), hw::PrinterStatus::offline);
}

TEST_F(UsblpChannelTest, HostileArgumentsAreRefused)
{
    for (const app::ChannelValue& argument :
         {app::ChannelValue(), app::ChannelValue{{"id", 7}},
          app::ChannelValue{{"id", std::string("0416:5011:A1\0x", 14)}},
          app::ChannelValue{{"id", "0416:5011:A1"}, {"bytes", "text"}}}) {
        SCOPED_TRACE(argument.dump());
        EXPECT_THROW(awaitTask(channels->invoke(UsbPrinter::channelName, "write", argument)),
                     app::MethodChannelException);
    }
    EXPECT_THROW(awaitTask(channels->invoke(UsbPrinter::channelName, "format", nullptr)),
                 app::MethodChannelException);
}

} // namespace
} // namespace pos::test
