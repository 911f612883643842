// USB printers through the kernel's printer driver: sysfs for the list, the device node for the
// bytes, written without blocking the event loop.
#include "pos_app/platform/linux/usblp_channel.h"

#ifndef Q_OS_WIN

#include "pos_app/platform/first_outcome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace pos::app {
namespace {

// sysfs attributes are short; a fake or broken tree must not make us read a huge file.
constexpr qint64 attributeLimit = 4096;

// An attribute that is missing or cannot be opened reads as empty text, which list() takes as a
// sign to try the next source.
QString attribute(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.read(attributeLimit));
    // Tabs survive the filter so that simplified() can turn them into spaces: "Acme\tT80\n" loses
    // its line end and becomes "Acme T80".
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control && c != u'\t'; });
    return text.simplified();
}

// Trimming removes the stray space when one part is empty; with both empty the result is empty
// too, which list() tests for.
QString joined(const QString& first, const QString& second)
{
    return (first + u' ' + second).trimmed();
}

// "MFG:Acme;MDL:T80;CMD:ESC/POS;" → "Acme T80"; the long key names count as well.
QString nameFromDeviceId(const QString& deviceId)
{
    QString maker;
    QString model;
    for (const QString& field : deviceId.split(u';')) {
        // Only the first colon separates key from value, so a value may hold colons itself. A
        // field without one, such as the empty piece after the last semicolon, is skipped.
        const qsizetype colon = field.indexOf(u':');
        if (colon < 0)
            continue;
        const QString key = field.left(colon).trimmed().toUpper();
        const QString value = field.mid(colon + 1).trimmed();
        if (key == u"MFG" || key == u"MANUFACTURER")
            maker = value;
        else if (key == u"MDL" || key == u"MODEL")
            model = value;
    }
    return joined(maker, model);
}

MethodChannelException failure(QString code, QString message)
{
    return {MethodFailure::error, std::move(code), std::move(message)};
}

// The error number is passed in as a value because building the message may change errno.
MethodChannelException systemFailure(int error, const QString& node)
{
    const QString message =
        node + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case EACCES:
    case EPERM:
        return failure(QStringLiteral("permission_denied"), message);
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return failure(QStringLiteral("not_found"), message);
    default:
        return failure(QStringLiteral("io_error"), message);
    }
}

// Throws bad_argument before any printer is touched when the id is missing or is not text.
QString idOf(const ChannelValue& argument)
{
    if (!argument.is_object() || !argument.contains("id") || !argument["id"].is_string())
        throw failure(QStringLiteral("bad_argument"), QStringLiteral("\"id\" must be text"));
    return QString::fromStdString(argument["id"].get<std::string>());
}

// Called after idOf, which has already made sure that the argument is an object. The result is a
// copy, so the bytes do not depend on the argument.
QByteArray bytesOf(const ChannelValue& argument)
{
    const auto bytes = argument.find("bytes");
    if (bytes == argument.end() || !bytes->is_binary())
        throw failure(QStringLiteral("bad_argument"), QStringLiteral("\"bytes\" must be bytes"));
    const auto& binary = bytes->get_binary();
    return {reinterpret_cast<const char*>(binary.data()), static_cast<qsizetype>(binary.size())};
}

} // namespace

UsblpChannel::UsblpChannel(MethodChannels& channels, std::shared_ptr<Timers> timers,
                           UsblpRoots roots)
    : m_channels(&channels), m_timers(std::move(timers)), m_roots(std::move(roots))
{
    // The handler captures this object, so the destructor has to take it back; the channels must
    // outlive this object for that.
    m_channels->setHandler(QStringLiteral("vantaro/usb_printer"),
                           [this](const QString& method, const ChannelValue& argument) {
                               return answer(method, argument);
                           });
}

UsblpChannel::~UsblpChannel()
{
    // The handler goes first, so no new call arrives while the descriptors are being closed.
    m_channels->setHandler(QStringLiteral("vantaro/usb_printer"), {});
    for (const auto& [id, fd] : m_open)
        ::close(fd);
}

// Method and argument are taken by value: the coroutine may still be suspended in a write after
// the caller's references have ended.
QCoro::Task<ChannelValue> UsblpChannel::answer(QString method, ChannelValue argument)
{
    if (method == u"devices") {
        ChannelValue devices = ChannelValue::array();
        for (const Printer& printer : list())
            devices.push_back(
                {{"name", printer.name.toStdString()}, {"id", printer.id.toStdString()}});
        co_return devices;
    }
    if (method == u"connect") {
        connect(idOf(argument));
    } else if (method == u"write") {
        // Taken in a statement of its own so that the id is checked before the bytes; as two
        // arguments of one call their order would be unspecified.
        QString id = idOf(argument);
        co_await write(std::move(id), bytesOf(argument));
    } else if (method == u"disconnect") {
        disconnect(idOf(argument));
    } else {
        throw MethodChannelException::notImplemented(method);
    }
    co_return ChannelValue();
}

std::vector<UsblpChannel::Printer> UsblpChannel::list() const
{
    static const QRegularExpression nodeName(QStringLiteral("^lp[0-9]{1,4}$"));
    std::vector<Printer> printers;
    const QDir root(m_roots.devices);
    QStringList nodes = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(nodes.begin(), nodes.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b; // lp2 before lp10
    });
    for (const QString& node : nodes) {
        if (!nodeName.match(node).hasMatch())
            continue;
        // Resolves the link to the USB interface. The path is empty when its target does not
        // exist, for instance because the printer was unplugged during the listing.
        const QString interface =
            QFileInfo(root.filePath(node + QStringLiteral("/device"))).canonicalFilePath();
        if (interface.isEmpty())
            continue;
        const QString device = QFileInfo(interface).path(); // the USB device holding the interface
        const auto usb = [&device](const char* name) {
            return attribute(device + u'/' + QLatin1String(name));
        };
        // The name comes from the printer's own device ID first, then from the USB maker and
        // product texts, and last from the node, so it is never empty.
        QString name = nameFromDeviceId(attribute(interface + QStringLiteral("/ieee1284_id")));
        if (name.isEmpty())
            name = joined(usb("manufacturer"), usb("product"));
        if (name.isEmpty())
            name = node;
        const QString serial = usb("serial");
        // With a serial number the id is like "1234:5678:A17" and stays the same on any port.
        // Without one it is like "1234:5678@1-2", where the port keeps two equal printers apart
        // but moving one changes its id.
        const QString model = usb("idVendor") + u':' + usb("idProduct");
        // lpN is handed out anew whenever a printer is plugged in: the id names the printer.
        const QString id =
            serial.isEmpty() ? model + u'@' + QFileInfo(device).fileName() : model + u':' + serial;
        printers.push_back({node, name, id});
    }
    return printers;
}

void UsblpChannel::connect(const QString& id)
{
    // Connecting again is no error and keeps the open descriptor; opening a second one would leave
    // it without an owner, as emplace does not replace an entry.
    if (m_open.contains(id))
        return;
    // Listed afresh, because the node behind an id may have changed since the caller asked for the
    // devices.
    const std::vector<Printer> printers = list();
    const auto printer = std::find_if(printers.begin(), printers.end(),
                                      [&id](const Printer& p) { return p.id == id; });
    if (printer == printers.end())
        throw failure(QStringLiteral("not_found"), QStringLiteral("No USB printer ") + id);
    const QString node = QDir(m_roots.nodes).filePath(printer->node);
    // O_NONBLOCK makes a full printer answer EAGAIN instead of stopping the event loop, and
    // write() relies on that. O_CLOEXEC keeps started programs from holding the printer open.
    const int fd = ::open(QFile::encodeName(node).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw systemFailure(errno, node);
    m_open.emplace(id, fd);
}

QCoro::Task<> UsblpChannel::write(QString id, QByteArray bytes)
{
    const auto open = m_open.find(id);
    if (open == m_open.end())
        throw failure(QStringLiteral("not_connected"), id + QStringLiteral(" is not connected"));
    const int fd = open->second;
    qsizetype done = 0;
    while (done < bytes.size()) {
        // The driver may take only part: if 4096 of 10000 bytes go through, the next turn starts
        // at offset 4096 with 5904 left.
        const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (written > 0) {
            done += written;
            continue;
        }
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again at once.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            throw systemFailure(errno, id);
        // The printer's buffer is full: wait until it takes more, but not for ever.
        auto room = FirstOutcome<bool>::make();
        // Lives for one wait only, as it would keep firing while the printer has room.
        // FirstOutcome resumes through the event loop, so the notifier is not destroyed inside its
        // own signal.
        QSocketNotifier notifier(fd, QSocketNotifier::Write);
        QObject::connect(&notifier, &QSocketNotifier::activated, [room] { room->report(true); });
        // The limit starts anew with each wait: a slow printer may take far longer in total as
        // long as it keeps accepting something.
        const auto timer = m_timers->oneShot(writeTimeout, [room] { room->report(false); });
        const bool tookMore = co_await *room;
        if (!tookMore)
            throw failure(QStringLiteral("timeout"),
                          id + QStringLiteral(" took nothing for 10 seconds"));
        // disconnect can run during the wait and close the descriptor, whose number the system may
        // then give to another file.
        if (!m_open.contains(id))
            throw failure(QStringLiteral("not_connected"),
                          id + QStringLiteral(" was disconnected"));
    }
}

void UsblpChannel::disconnect(const QString& id)
{
    // An id that is not open is ignored, so disconnecting twice does no harm.
    if (const auto open = m_open.find(id); open != m_open.end()) {
        ::close(open->second);
        m_open.erase(open);
    }
}

} // namespace pos::app

#endif
