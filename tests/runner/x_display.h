// A private X server for one test, with an optional window manager, and what a test asks of it.
#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace pos::test {

// Polls `done` while the event loop runs, until it holds or `seconds` pass.
bool eventually(const std::function<bool()>& done, int seconds = 20);

class XDisplay {
public:
    // Starts Xvfb on a free display of `screen` pixels; with a window manager (openbox) when
    // asked.
    explicit XDisplay(bool windowManager, QSize screen = {1920, 1080});
    ~XDisplay();

    const QString& name() const { return m_name; }

    // The top-level client window titled `title`, as the window manager or the root lists it.
    std::optional<quint32> window(const QString& title) const;
    bool viewable(quint32 window) const;
    QRect geometry(quint32 window) const; // client area, in root coordinates
    QRect screen() const;
    std::optional<quint32> activeWindow() const;
    // The pixel's value inside the window; 0 (black) until the program has painted there.
    quint32 pixel(quint32 window, QPoint at) const;
    // What the window shows now, as a person would see it; null when it cannot be read.
    QImage grab(quint32 window) const;
    // The whole screen, with every window on it.
    QImage grabScreen() const;

    // What the user does through the window manager: close politely (WM_DELETE_WINDOW) and
    // minimise (WM_CHANGE_STATE to iconic).
    void close(quint32 window) const;
    void minimize(quint32 window) const;
    // Without a window manager: unmaps the window, as a manager does when it iconifies one.
    void unmap(quint32 window) const;
    // Without a window manager: moves and sizes the window as a manager would.
    void place(quint32 window, const QRect& rect) const;
    // What a person types on the keyboard, through xdotool: "type" with text, or "key" with key
    // names ("Tab", "Return"), into the window that has the focus.
    void keyboard(const QStringList& xdotoolArguments) const;
    // What a person does with a finger or the mouse, through xdotool: a tap at `at` (root
    // coordinates), and the wheel turned `notches` down (up when negative) there.
    void tap(QPoint at) const;
    void wheel(QPoint at, int notches) const;

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
    QString m_name;
    xcb_connection_t* m_connection = nullptr;
};

} // namespace pos::test
