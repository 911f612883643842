// The native side of the USB printer channel on Linux: the kernel's USB printer driver lists each
// printer under the usbmisc class and gives it a device node that takes the printer's bytes.
#pragma once

#include "pos_app/platform/method_channel.h"
#include "pos_app/platform/timers.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace pos::app {

// Where the kernel lists USB printers and where their device nodes are.
struct UsblpRoots {
    QString devices = QStringLiteral("/sys/class/usbmisc");
    QString nodes = QStringLiteral("/dev/usb");
};

// Answers "devices", "connect", "write" and "disconnect" for as long as it lives. Errors carry
// the codes "permission_denied" (the till's user is not in the printer group), "not_found",
// "not_connected", "timeout", "bad_argument" and "io_error". Only nodes of printers it listed
// itself are ever opened: an id is looked up, never turned into a path.
class UsblpChannel {
public:
    // How long a write may make no progress before it gives up.
    static constexpr std::chrono::seconds writeTimeout{10};

    UsblpChannel(MethodChannels& channels, std::shared_ptr<Timers> timers, UsblpRoots roots = {});
    ~UsblpChannel();
    UsblpChannel(const UsblpChannel&) = delete;
    UsblpChannel& operator=(const UsblpChannel&) = delete;

    QCoro::Task<ChannelValue> answer(QString method, ChannelValue argument);

private:
    struct Printer {
        QString node; // "lp0"
        QString name;
        QString id; // "<vendor>:<product>:<serial>" or "<vendor>:<product>@<port path>"
    };

    std::vector<Printer> list() const;
    void connect(const QString& id);
    QCoro::Task<> write(QString id, QByteArray bytes);
    void disconnect(const QString& id);

    MethodChannels* m_channels;
    std::shared_ptr<Timers> m_timers;
    UsblpRoots m_roots;
    std::map<QString, int> m_open; // file descriptor by device id
};

} // namespace pos::app
