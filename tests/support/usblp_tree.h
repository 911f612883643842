// A made-up sysfs tree of three USB printers and the channel over it. CI has no USB printer, so
// a printer's device node is a FIFO the test reads: the channel's open and write calls are real.
#pragma once

#include "pos_app/platform/linux/usblp_channel.h"
#include "pos_app/platform/method_channel.h"
#include "pos_app/platform/usb_printer.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_timers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pos::test {

// The read end of a FIFO standing in for a printer's device node.
class FifoReader {
public:
    explicit FifoReader(const QString& path)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_fd, 0);
    }
    ~FifoReader() { ::close(m_fd); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    QByteArray readAll()
    {
        QByteArray all;
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            all.append(buffer, n);
        return all;
    }

private:
    int m_fd = -1;
};

class UsblpTreeTest : public testing::Test {
protected:
    QTemporaryDir root;
    QString sys = root.filePath("sys");
    QString nodes = root.filePath("dev/usb");
    std::shared_ptr<ManualTimers> timers = std::make_shared<ManualTimers>();
    std::shared_ptr<app::MethodChannels> channels = std::make_shared<app::MethodChannels>();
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

    void addPrinter(const QString& node, const QString& port,
                    const std::vector<std::pair<QString, QByteArray>>& usb,
                    const QByteArray& deviceId)
    {
        const QString device = sys + "/devices/" + port;
        const QString interface = device + "/" + port + ":1.0";
        QDir().mkpath(interface);
        for (const auto& [name, value] : usb)
            write(device + "/" + name, value + "\n");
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

    std::vector<app::UsbDeviceInfo> devices()
    {
        return awaitTask(app::UsbPrinter::devices(*channels));
    }
    app::UsbPrinter printer(const QString& id) { return app::UsbPrinter(id, channels); }
};

} // namespace pos::test
