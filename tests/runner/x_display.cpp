// The test's X server and its window queries.
#include "tests/runner/x_display.h"

#include "tests/support/hang_limit.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QThread>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace pos::test {
namespace {

// xcb hands over each reply as malloc'ed memory that the caller must free; the pointer does it on
// every path out. A failed request gives a null reply, so callers test the pointer before reading
// it.
template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* reply)
{
    return {reply, &std::free};
}

// The result points into the connection's own setup data: it must not be freed, and it is gone
// after xcb_disconnect.
xcb_screen_t* firstScreen(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data;
}

// The 0 (only_if_exists) makes the server create an atom nobody has used yet, so XCB_ATOM_NONE
// comes back only when the request itself fails.
xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto reply =
        owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The length is counted in 32-bit units, so at most 4096 * 4 = 16384 bytes are read. A missing
// property, a vanished window and a property of another type than `type` all give an empty array.
QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    auto reply = owned(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Appends the descendants of `window`, each parent before its children, but not `window` itself.
// The recursion is needed because a window manager may put a client inside a frame, below the
// root's direct children. A window destroyed during the walk gives no tree and simply adds
// nothing.
void collect(xcb_connection_t* c, xcb_window_t window, std::vector<xcb_window_t>& all)
{
    auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        all.push_back(children[i]);
        collect(c, children[i], all);
    }
}

// `target` decides who receives the event, `window` is the one it speaks about. With an empty mask
// the server delivers to the client that created `target`; otherwise to the clients that selected
// one of the mask's events on it. The event has room for five values, and those not given stay 0.
void sendToRootOrWindow(xcb_connection_t* c, xcb_window_t target, xcb_window_t window,
                        xcb_atom_t type, std::initializer_list<uint32_t> data, uint32_t mask)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    int i = 0;
    for (const uint32_t value : data)
        event.data.data32[i++] = value;
    xcb_send_event(c, 0, target, mask, reinterpret_cast<const char*>(&event));
    // xcb only buffers requests; since no reply is awaited here, the event could otherwise stay in
    // this process.
    xcb_flush(c);
}

} // namespace

// The condition is tested before the clock, so one that already holds returns true without running
// the event loop. The deadline is only looked at between two calls of `done`, which therefore must
// not block.
bool eventually(const std::function<bool()>& done, int seconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(hangLimitMs(seconds * 1000));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents returns at once when nothing is pending; the pause keeps the polling from
        // taking a whole core.
        QThread::msleep(20);
    }
    return true;
}

XDisplay::XDisplay(bool windowManager, QSize screen) : m_server(std::make_unique<QProcess>())
{
    // Xvfb picks a free display and writes its number to our end of its standard output.
    const QString size = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), size, QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
    // Xvfb writes the number once it accepts connections, so this wait also covers its start-up.
    // The line "99\n" becomes the name ":99".
    if (!m_server->waitForReadyRead(hangLimitMs(30000)))
        throw std::runtime_error("Xvfb did not start");
    m_name = QStringLiteral(":") + QString::fromLatin1(m_server->readLine().trimmed());
    m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
    // xcb_connect does not return null on failure but a connection in an error state, so the state
    // has to be asked for.
    if (xcb_connection_has_error(m_connection))
        throw std::runtime_error("cannot connect to Xvfb");
    // A key that xdotool holds down longer on a busy machine must not repeat.
    const uint32_t noRepeat = XCB_AUTO_REPEAT_MODE_OFF;
    xcb_change_keyboard_control(m_connection, XCB_KB_AUTO_REPEAT_MODE, &noRepeat);
    // Without a window manager the constructor ends just below, and nothing else would push the
    // request out before another program types.
    xcb_flush(m_connection);
    if (!windowManager)
        return;
    m_manager = std::make_unique<QProcess>();
    auto environment = QProcessEnvironment::systemEnvironment();
    // Overrides the DISPLAY of the surrounding session, so that openbox manages this server and
    // not the developer's desktop.
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    m_manager->setProcessEnvironment(environment);
    m_manager->start(QStringLiteral("openbox"), {});
    const xcb_atom_t check = atom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    const xcb_window_t root = firstScreen(m_connection)->root;
    // A window manager that follows EWMH sets this property on the root, so a value there shows
    // that one is running.
    if (!eventually(
            [&] { return !property(m_connection, root, check, XCB_ATOM_WINDOW).isEmpty(); }))
        throw std::runtime_error("openbox did not start");
    // Openbox announces itself before its start-up is over, and a window mapped in between can be
    // left unmapped for good: a probe window asks to be mapped until the manager does it.
    const xcb_window_t probe = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // With a manager in charge, the server passes a map request on to it instead of mapping the
    // window, so a viewable probe proves that the manager acted. Asking again for a window already
    // mapped does nothing.
    const bool managed = eventually([&] {
        xcb_map_window(m_connection, probe);
        xcb_flush(m_connection);
        return viewable(probe);
    });
    // Comes before the check of `managed`, so that the probe is gone whatever the outcome and no
    // later window search meets it.
    xcb_destroy_window(m_connection, probe);
    xcb_flush(m_connection);
    if (!managed)
        throw std::runtime_error("openbox maps no window");
}

// Goes from the clients to the server: first this connection, then the manager, which is a client
// too, and Xvfb last. Each process gets five seconds to end by itself before it is killed; the
// manager is null when none was asked for.
XDisplay::~XDisplay()
{
    xcb_disconnect(m_connection);
    for (auto* process : {m_manager.get(), m_server.get()}) {
        if (process) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }
}

// Compares only _NET_WM_NAME of type UTF8_STRING, so a window with just the older WM_NAME is not
// found. Of several equal titles the first in tree order wins, mapped or not. `title` must not be
// empty, because a window without the property reads as empty too.
std::optional<quint32> XDisplay::window(const QString& title) const
{
    std::vector<xcb_window_t> all;
    collect(m_connection, firstScreen(m_connection)->root, all);
    const xcb_atom_t netName = atom(m_connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(m_connection, "UTF8_STRING");
    for (const xcb_window_t window : all)
        if (property(m_connection, window, netName, utf8) == title.toUtf8())
            return window;
    return std::nullopt;
}

// Viewable means that the window and all its ancestors are mapped; a mapped client in an unmapped
// frame gives false, as does a window that no longer exists.
bool XDisplay::viewable(quint32 window) const
{
    auto attributes = owned(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect XDisplay::geometry(quint32 window) const
{
    auto size = owned(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The position in the geometry reply is relative to the parent, which may be a manager's
    // frame, so the window's own corner is translated to the root instead. A client at (1, 20) in
    // a borderless frame at (100, 50) gives (101, 70).
    const xcb_window_t root = firstScreen(m_connection)->root;
    auto at = owned(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, root, 0, 0), nullptr));
    if (!size || !at)
        return {};
    return {at->dst_x, at->dst_y, size->width, size->height};
}

// Read from the data received at connection time, without asking the server again.
QRect XDisplay::screen() const
{
    const xcb_screen_t* screen = firstScreen(m_connection);
    return {0, 0, screen->width_in_pixels, screen->height_in_pixels};
}

std::optional<quint32> XDisplay::activeWindow() const
{
    const QByteArray active = property(m_connection, firstScreen(m_connection)->root,
                                       atom(m_connection, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // A missing property is empty and fails this test. A property that holds 0 passes it and is
    // returned as window 0, not as nullopt.
    if (active.size() != sizeof(quint32))
        return std::nullopt;
    quint32 window = 0;
    std::memcpy(&window, active.constData(), sizeof window);
    return window;
}

quint32 XDisplay::pixel(quint32 window, QPoint at) const
{
    auto image =
        owned(xcb_get_image_reply(m_connection,
                                  xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                                int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u),
                                  nullptr));
    // The server refuses the image of a window that is not viewable, or of a point outside it, and
    // the reply is then null.
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return 0;
    quint32 value = 0;
    std::memcpy(&value, xcb_get_image_data(image.get()), sizeof value);
    // Drops the unused top byte, which need not be 0: 0xff336699 becomes 0x336699.
    return value & 0xffffff;
}

QImage XDisplay::grab(quint32 window) const
{
    const QRect area = geometry(window);
    if (area.isEmpty())
        return {};
    auto image = owned(
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr));
    // Xvfb's 24-bit screen keeps one pixel in 32 bits, rows without padding.
    if (!image || xcb_get_image_data_length(image.get()) < area.width() * area.height() * 4)
        return {};
    // This QImage only borrows the reply's memory, which is freed on return; copy() gives the
    // caller pixels of its own.
    return QImage(xcb_get_image_data(image.get()), area.width(), area.height(),
                  QImage::Format_RGB32)
        .copy();
}

QImage XDisplay::grabScreen() const
{
    return grab(firstScreen(m_connection)->root);
}

// Sent to the window itself with an empty mask, so it reaches the program that created it. The
// program decides what to do, so the window may still exist on return; callers have to wait for it
// to go.
void XDisplay::close(quint32 window) const
{
    sendToRootOrWindow(m_connection, window, window, atom(m_connection, "WM_PROTOCOLS"),
                       {atom(m_connection, "WM_DELETE_WINDOW"), XCB_CURRENT_TIME},
                       XCB_EVENT_MASK_NO_EVENT);
}

// Sent to the root with the substructure masks, because that is where a window manager listens. 3
// is the ICCCM's IconicState.
void XDisplay::minimize(quint32 window) const
{
    sendToRootOrWindow(m_connection, firstScreen(m_connection)->root, window,
                       atom(m_connection, "WM_CHANGE_STATE"), {3},
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

void XDisplay::unmap(quint32 window) const
{
    xcb_unmap_window(m_connection, window);
    xcb_flush(m_connection);
}

void XDisplay::place(quint32 window, const QRect& rect) const
{
    // The values must follow the order of the mask bits, lowest first: x, y, width, height. A
    // negative x wraps around in uint32_t, and the server reads it back as signed.
    const uint32_t values[] = {uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()),
                               uint32_t(rect.height())};
    xcb_configure_window(m_connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(m_connection);
}

// The arguments go to the program as a list without a shell, so text with spaces stays one
// argument. Returns only after xdotool has ended, and throws when it cannot start, hangs, crashes
// or gives a code other than 0.
void XDisplay::keyboard(const QStringList& xdotoolArguments) const
{
    QProcess xdotool;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_name);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), xdotoolArguments);
    // The event loop runs meanwhile: servers inside the test answer the program as it reacts.
    const bool ended = xdotool.waitForStarted() &&
        eventually([&] { return xdotool.state() == QProcess::NotRunning; }, 30);
    if (!ended || xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        throw std::runtime_error("xdotool failed: " + xdotool.readAllStandardError().toStdString());
}

// Move and click are chained in one xdotool run, so the click follows the move directly. Button 1
// is the left one.
void XDisplay::tap(QPoint at) const
{
    keyboard({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
              QStringLiteral("click"), QStringLiteral("1")});
}

// X reports the wheel as buttons, 4 for up and 5 for down, one click per notch: -3 notches are
// three clicks of button 4.
void XDisplay::wheel(QPoint at, int notches) const
{
    keyboard({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
              QStringLiteral("click"), QStringLiteral("--repeat"),
              QString::number(std::abs(notches)), QStringLiteral("--delay"), QStringLiteral("20"),
              notches < 0 ? QStringLiteral("4") : QStringLiteral("5")});
}

} // namespace pos::test
