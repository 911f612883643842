// The running copy's main window, found and raised through the X server.
#include "pos_app/platform/running_instance.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

// Windows: the window class and FindWindowExW; not built here.
bool pos::app::showRunningInstance()
{
    return false;
}

#else

#include <QByteArray>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pos::app {
namespace {

// xcb allocates its replies with malloc, so they are released with std::free. The deleter is a
// function pointer and has to be given at construction, which owned() does.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> owned(T* reply)
{
    return Reply<T>(reply, &std::free);
}

// Qt picks its platform from QT_QPA_PLATFORM, else Wayland when the session offers it.
bool onX11()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // A platform that is set decides alone, and WAYLAND_DISPLAY is then not read: "xcb" gives
    // true, "wayland" or "offscreen" gives false.
    if (!platform.isEmpty())
        return platform.startsWith(QStringLiteral("xcb"));
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Owns one server connection for the length of a search; a copy would disconnect it twice.
// Connecting and looking up atoms throw on failure, while the window queries give an empty result,
// because a window may vanish in the middle of the search.
class XConnection {
public:
    XConnection() : m_connection(xcb_connect(nullptr, &m_screenNumber))
    {
        // xcb_connect returns an object even on failure, and that object must be released too. The
        // destructor does not run when the constructor throws, so it is done here.
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            throw std::runtime_error("cannot connect to the X display");
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        // Steps to the screen that the display name selects: for ":0.1" the number is 1 and the
        // loop advances once.
        for (int i = 0; i < m_screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
    }
    ~XConnection() { xcb_disconnect(m_connection); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_window_t root() const { return m_root; }

    xcb_atom_t atom(const char* name) const
    {
        // The 0 means the atom is created when it does not exist yet, so a missing reply is a real
        // failure and not an unknown name.
        auto reply = owned(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, std::strlen(name), name), nullptr));
        if (!reply)
            throw std::runtime_error(std::string("cannot look up the X atom ") + name);
        return reply->atom;
    }

    // The property's bytes; none when the window has no such property (or is gone).
    std::optional<QByteArray> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
    {
        // The length counts units of 4 bytes, so 1024 asks for at most 4096 bytes. The first 0
        // leaves the property in place after reading.
        auto reply = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1024), nullptr));
        // A property of another type than the one asked for passes this test, but its value comes
        // back empty. Callers therefore check the size or content as well.
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    std::vector<xcb_window_t> windows(xcb_window_t window, xcb_atom_t name) const
    {
        const auto bytes = property(window, name, XCB_ATOM_WINDOW);
        if (!bytes)
            return {};
        // The division drops an incomplete last id: 12 bytes give 3 windows. The bytes are copied
        // because the array's data has no window type of its own to point at.
        std::vector<xcb_window_t> found(bytes->size() / sizeof(xcb_window_t));
        std::memcpy(found.data(), bytes->constData(), found.size() * sizeof(xcb_window_t));
        return found;
    }

    std::vector<xcb_window_t> children(xcb_window_t window) const
    {
        auto reply = owned(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        if (!reply)
            return {};
        const xcb_window_t* first = xcb_query_tree_children(reply.get());
        // The children lie inside the reply, which is freed on return, so they are copied out
        // here.
        return {first, first + xcb_query_tree_children_length(reply.get())};
    }

private:
    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// The client windows: the window manager's list, else the root's children and, under a
// reparenting manager without that list, their children.
std::vector<xcb_window_t> clientWindows(const XConnection& x)
{
    auto clients = x.windows(x.root(), x.atom("_NET_CLIENT_LIST"));
    // An empty list is treated like a missing one and leads to the walk through the window tree.
    if (!clients.empty())
        return clients;
    for (const xcb_window_t top : x.children(x.root())) {
        clients.push_back(top);
        for (const xcb_window_t child : x.children(top))
            clients.push_back(child);
    }
    return clients;
}

// WM_CLASS holds the instance name and the class name, each NUL-terminated.
bool hasMainWindowMarks(const XConnection& x, xcb_window_t window, xcb_atom_t roleAtom)
{
    const auto wmClass = x.property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!wmClass)
        return false;
    // "till\0Shop\0" splits into "till", "Shop" and an empty piece, so the class name is at index
    // 1.
    const QList<QByteArray> names = wmClass->split('\0');
    if (names.size() < 2 || names[1] != mainWindowClass)
        return false;
    const auto role = x.property(window, roleAtom, XCB_ATOM_STRING);
    // Building the array again from constData() ends it at the first NUL, so a role stored with
    // its terminator still matches.
    return role && QByteArray(role->constData()) == mainWindowRole;
}

// Takes a process id as text, or "self" for this process. The path is empty when the link cannot
// be read, for example because the process has ended.
std::filesystem::path executableOf(const std::string& process)
{
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/" + process + "/exe", error);
    return error ? std::filesystem::path() : path;
}

// Another process, running this program's own executable file.
bool runsThisExecutable(const XConnection& x, xcb_window_t window, xcb_atom_t pidAtom,
                        const std::filesystem::path& self)
{
    const auto pid = x.property(window, pidAtom, XCB_ATOM_CARDINAL);
    // A process id is one 32-bit value; a property of another type arrives empty and fails here
    // too.
    if (!pid || pid->size() != sizeof(quint32))
        return false;
    quint32 process = 0;
    std::memcpy(&process, pid->constData(), sizeof process);
    if (process == static_cast<quint32>(::getpid()))
        return false;
    const auto executable = executableOf(std::to_string(process));
    // Without the test for empty, two failed lookups would compare as equal.
    return !executable.empty() && executable == self;
}

void activate(const XConnection& x, xcb_window_t window)
{
    // A window manager that follows the EWMH convention sets this property on the root window. It
    // is then asked to activate the window; without one, the window is mapped and raised directly.
    if (x.property(x.root(), x.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW)) {
        // Source 2 (a pager): the user asked for it, so focus-stealing rules do not apply. The
        // manager also maps a minimised window again.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        // Format 32 makes the server treat the data as 32-bit values. The fields not set below
        // stay zero from the initialiser.
        event.format = 32;
        event.window = window;
        event.type = x.atom("_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(x.get(), 0, x.root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    } else {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_map_window(x.get(), window);
        xcb_configure_window(x.get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    // A round trip, so the request has reached the server before this process ends.
    std::free(xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr));
}

} // namespace

bool showRunningInstance()
{
    // Decided from the environment alone, so no connection is tried where the search cannot work.
    if (!onX11())
        return false;
    const XConnection x;
    const auto self = executableOf("self");
    // Both atoms are looked up once here rather than for each window.
    const xcb_atom_t roleAtom = x.atom("WM_WINDOW_ROLE");
    const xcb_atom_t pidAtom = x.atom("_NET_WM_PID");
    for (const xcb_window_t window : clientWindows(x)) {
        // The window's marks are tested first, so /proc is read only for windows that carry them.
        // The first match is activated and ends the search.
        if (hasMainWindowMarks(x, window, roleAtom) &&
            runsThisExecutable(x, window, pidAtom, self)) {
            activate(x, window);
            return true;
        }
    }
    return false;
}

} // namespace pos::app

#endif
