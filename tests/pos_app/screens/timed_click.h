// A click as the platform delivers it, at a time of the test's choosing on the events' own
// clock: what tells a double click from two clicks, without waiting for real time.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace pos::test {

// A press at `time` (ms) at the screen point `global`, and its release `heldFor` ms later, handed
// to the window system's queue of `window` as a mouse would: the window gets them first, then the
// widget under the pointer. The second click of a double click lands where the first did.
inline void clickAtPoint(QWidget* window, quint64 time, QPoint global, int heldFor = 5)
{
    QWindow* handle = window->windowHandle();
    const QPointF at = QPointF(window->mapFromGlobal(global));
    const int stamp = int(time);
    qt_handleMouseEvent(handle, at, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, stamp);
    qt_handleMouseEvent(handle, at, QPointF(global), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, stamp + heldFor);
}

// The screen point in the middle of `widget`.
inline QPoint middleOf(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// The same click in the middle of `target`, which gets it unless something now covers it.
inline void clickAt(QWidget* target, quint64 time)
{
    clickAtPoint(target->window(), time, middleOf(target));
}

} // namespace pos::test
