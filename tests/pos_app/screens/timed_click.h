// A click as the platform delivers it, at a time of the test's choosing on the events' own
// clock: what tells a double click from two clicks, without waiting for real time.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace pos::test {

// A press at `time` (ms) in the middle of `target`, and its release 5 ms later.
inline void clickAt(QWidget* target, quint64 time)
{
    const QPointF at = QPointF(target->rect().center());
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(time);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(time + 5);
    QApplication::sendEvent(target, &release);
}

} // namespace pos::test
