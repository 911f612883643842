// A click as the platform delivers it, at a time of the test's choosing on the events' own
// clock: what tells a double click from two clicks, without waiting for real time.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pos::test {

// A press at `time` (ms) in the middle of `target`, and its release 5 ms later, handed to the
// window system's queue of `target`'s window as a mouse would: the window gets them first, then
// the widget under the pointer, which is `target` unless something now covers it.
inline void clickAt(QWidget* target, quint64 time)
{
    QWidget* window = target->window();
    QWindow* handle = window->windowHandle();
    const QPointF at = QPointF(target->mapTo(window, target->rect().center()));
    const QPointF global = handle->mapToGlobal(at);
    const int stamp = int(time);
    qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, stamp);
    qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, stamp + 5);
}

} // namespace pos::test
