// The USB printer channel's Linux side on a made-up sysfs tree. CI has no USB printer, so the
// printer's device node is a FIFO the test reads: the channel's open and write calls are real.
#include "pos_app/platform/linux/usblp_channel.h"
#include "pos_app/platform/usb_printer.h"
#include "pos_app/printing/print_service.h"
#include "pos_app/printing/receipt_raster.h"
#include "pos_app/state/print_state.h"
#include "tests/pos_app/printing/printer_test_helpers.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_timers.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos::test {
namespace {

using app::HardwareSettings;
using app::PrinterConnection;
using app::UsbDeviceInfo;
using app::UsbPrinter;
using hw::HardwareFailure;
using namespace std::chrono_literals;

// Builds a small sysfs tree with three printers, starts the real UsblpChannel on it and talks to
// it through UsbPrinter, PrintService or raw channel calls. SetUp creates no device nodes: a test
// that wants a printer to answer puts a FIFO there first, and the others rely on the node being
// absent. Time comes from ManualTimers, so a timeout happens only when a test advances it.
const QByteArray drawerKick("\x1B\x70\x00\x19\xFA", 5);

// The read end of a FIFO standing in for a printer's device node.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // O_NONBLOCK lets the read end open before there is a writer, and later makes an empty
        // read return at once instead of hanging the test.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_fd, 0);
    }
    ~FifoReader() { ::close(m_fd); }
    // The object owns its descriptor; a copy would close the same number twice.
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    QByteArray readAll()
    {
        QByteArray all;
        char buffer[4096];
        // Ends on 0, when the FIFO is empty and no writer is left, and on -1, when a writer is
        // still open but has sent nothing more. The result is what has arrived so far, so call it
        // once the printing is done.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            all.append(buffer, n);
        return all;
    }

private:
    int m_fd = -1;
};

class UsblpChannelTest : public testing::Test {
protected:
    // Has to stay the first member: the paths below are built from it as the members are
    // initialised in order.
    QTemporaryDir root;
    QString sys = root.filePath("sys");
    QString nodes = root.filePath("dev/usb");
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<app::MethodChannels> channels = std::make_shared<app::MethodChannels>();
    // Empty until SetUp has laid out the tree. Being declared last, it is destroyed before the
    // channels and timers it was given.
    std::optional<app::UsblpChannel> channel;

    void SetUp() override
    {
        QDir().mkpath(sys + "/class/usbmisc");
        QDir().mkpath(nodes);
        // Named after the IEEE 1284 id, with a serial.
        addPrinter("lp0", "1-1",
                   {{"idVendor", "0416"},
                    {"idProduct", "5011"},
                    {"serial", "A1 "},
                    {"manufacturer", "Ignored"},
                    {"product", "Ignored"}},
                   "MFG:Acme;CMD:ESC/POS;MDL:T80;CLS:PRINTER;");
        // Named after the USB device, without a serial.
        addPrinter("lp10", "2-1.4",
                   {{"idVendor", "0519"},
                    {"idProduct", "0003"},
                    {"manufacturer", "Star"},
                    {"product", "TSP100"}},
                   "CMD:ESC/POS;");
        // Nothing to be named after.
        addPrinter("lp2", "3-2", {{"idVendor", "1fc9"}, {"idProduct", "2016"}}, "");
        QDir().mkpath(sys + "/class/usbmisc/hiddev0"); // another usbmisc device
        channel.emplace(*channels, timers, app::UsblpRoots{sys + "/class/usbmisc", nodes});
    }

    // Mirrors sysfs: the USB attributes lie in the device's folder, the IEEE 1284 id in the
    // interface folder below it, and the class entry's "device" link points at the interface. For
    // lp0 these are devices/1-1/idVendor and devices/1-1/1-1:1.0/ieee1284_id.
    void addPrinter(const QString& node, const QString& port,
                    const std::vector<std::pair<QString, QByteArray>>& usb,
                    const QByteArray& deviceId)
    {
        const QString device = sys + "/devices/" + port;
        const QString interface = device + "/" + port + ":1.0";
        QDir().mkpath(interface);
        // Attribute values end in a newline as in sysfs. The serial is thus stored as "A1", a
        // space and a newline, yet must come out as plain A1 in the printer's id.
        for (const auto& [name, value] : usb)
            write(device + "/" + name, value + "\n");
        // A printer without an IEEE 1284 id gets no file at all, rather than an empty one.
        if (!deviceId.isEmpty())
            write(interface + "/ieee1284_id", deviceId);
        QDir().mkpath(sys + "/class/usbmisc/" + node);
        ASSERT_TRUE(QFile::link(interface, sys + "/class/usbmisc/" + node + "/device"));
    }

    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::vector<UsbDeviceInfo> devices() { return awaitTask(UsbPrinter::devices(*channels)); }
    UsbPrinter printer(const QString& id) { return UsbPrinter(id, channels); }
};

TEST_F(UsblpChannelTest, ListsEachPrinterByTheBestNameItGivesAndAnIdThatOutlivesItsNode)
{
    // The id is vendor:product:serial, or vendor:product@port when there is no serial; the node
    // name is in neither. The IEEE 1284 maker and model win over the USB strings, and the node's
    // name is the last resort. The order is not the plain text order of the nodes, which would put
    // lp10 before lp2. hiddev0 must not appear.
    EXPECT_EQ(devices(),
              (std::vector<UsbDeviceInfo>{{"Acme T80", "0416:5011:A1"},
                                          {"lp2", "1fc9:2016@3-2"},
                                          {"Star TSP100", "0519:0003@2-1.4"}}));
}

TEST_F(UsblpChannelTest, ReceiptAndDrawerKickArriveUnchangedThroughThePrintService)
{
    // The reader comes first: with no read end open, opening a FIFO for writing blocks or fails.
    FifoReader reader(nodes + "/lp0");
    HardwareSettings settings;
    settings.connection = PrinterConnection::usb;
    settings.printerAddress = "0416:5011:A1";
    settings.drawer = true;
    const app::PrinterPorts ports{timers, nullptr, channels, nullptr};
    const app::PrintService service(
        settings, [&ports](const HardwareSettings& s) { return app::platformPrinter(s, ports); },
        app::rasterizeReceipt);
    const hw::ReceiptDocument receipt{
        {hw::ReceiptText{"Rovalen+", hw::LineAlign::center, true, true}, hw::receiptRule,
         hw::ReceiptColumns{"Total", "12.50"}, hw::ReceiptFeed{}},
        "en"};
    const QByteArray encoded = awaitTask(service.encode(receipt)).bytes();

    const app::PrintResult result = awaitTask(service.print(receipt, true));
    EXPECT_EQ(result.drawerFailure, std::nullopt);
    EXPECT_EQ(reader.readAll(), encoded + drawerKick);
}

TEST_F(UsblpChannelTest, NodesThatCannotBeOpenedFailWithTheirCode)
{
    FifoReader outside(root.filePath("x")); // would take the bytes, were the id a path
    QDir().mkpath(nodes + "/lp10");         // a folder where the node should be
    struct Case {
        QString id;
        QString code;
    };
    // Pasted onto the node folder, "../../x" would lead to the FIFO above, so ids must be looked
    // up among the listed printers. The last case is listed, but its node is a folder, which
    // cannot be opened for writing; that gives io_error, not not_found.
    for (const Case& c : {Case{"0000:0000:none", "not_found"}, Case{"../../x", "not_found"},
                          Case{"0416:5011:A1", "not_found"}, // listed, node missing
                          Case{"0519:0003@2-1.4", "io_error"}}) {
        SCOPED_TRACE(c.id.toStdString());
        UsbPrinter usb = printer(c.id);
        const hw::HardwareException failure = hardwareFailureOf(usb.connect());
        // All four count as offline; only the code at the start of the message tells the causes
        // apart.
        EXPECT_EQ(failure.failure(), HardwareFailure::offline);
        EXPECT_TRUE(failure.message()->startsWith(c.code + ": "))
            << failure.message()->toStdString();
    }
    EXPECT_EQ(outside.readAll(), QByteArray());
}

TEST_F(UsblpChannelTest, NodeWithoutWriteAccessIsPermissionDenied)
{
    // Root passes over permission bits, so the open would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every node";
    // Opened before the mode is changed to 0400, which takes the write permission the channel
    // needs.
    FifoReader reader(nodes + "/lp0");
    ::chmod(QFile::encodeName(nodes + "/lp0").constData(), 0400);
    UsbPrinter usb = printer("0416:5011:A1");
    EXPECT_EQ(hardwareFailureOf(usb.connect()).failure(), HardwareFailure::permissionDenied);
}

TEST_F(UsblpChannelTest, PrinterThatStopsTakingBytesTimesOutOnTheTimer)
{
    FifoReader reader(nodes + "/lp0"); // opened, never read: the pipe fills up
    UsbPrinter usb = printer("0416:5011:A1");
    awaitTask(usb.connect());
    // 1 << 20 is 1,048,576 bytes, far more than the 65,536 a Linux pipe holds by default, so the
    // write cannot finish while nobody reads.
    QCoro::Task<> printing = usb.printDocument(hw::EncodedDocument(QByteArray(1 << 20, 'x')));
    // The timer is set only once the write is under way; advancing earlier would find nothing to
    // fire.
    processEventsUntil([&] { return !timers->pending().empty(); });
    EXPECT_EQ(timers->pending(), std::vector<std::chrono::milliseconds>{10s});
    timers->advance(10s);
    const hw::HardwareException failure = hardwareFailureOf(std::move(printing));
    EXPECT_EQ(failure.failure(), HardwareFailure::offline);
    EXPECT_TRUE(failure.message()->startsWith("timeout: ")) << failure.message()->toStdString();
    // The timeout outlasts the failed job: the printer then reports itself offline.
    EXPECT_EQ(awaitTask(usb.status()), hw::PrinterStatus::offline);
}

TEST_F(UsblpChannelTest, HostileArgumentsAreRefused)
{
    // In turn: no arguments, an id that is a number, an id with a zero byte inside, and bytes
    // given as text. The explicit length 14 keeps the zero and the x after the 12 characters of a
    // listed id; without it the string would end early and match that printer.
    for (const app::ChannelValue& argument :
         {app::ChannelValue(), app::ChannelValue{{"id", 7}},
          app::ChannelValue{{"id", std::string("0416:5011:A1\0x", 14)}},
          app::ChannelValue{{"id", "0416:5011:A1"}, {"bytes", "text"}}}) {
        SCOPED_TRACE(argument.dump());
        // Calls the channel directly, since UsbPrinter takes its id and document as typed values
        // and could not pass these arguments.
        EXPECT_THROW(awaitTask(channels->invoke(UsbPrinter::channelName, "write", argument)),
                     app::MethodChannelException);
    }
    EXPECT_THROW(awaitTask(channels->invoke(UsbPrinter::channelName, "format", nullptr)),
                 app::MethodChannelException);
}

} // namespace
} // namespace pos::test
