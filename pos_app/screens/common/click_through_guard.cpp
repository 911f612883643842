// The click-through guard: presses timed against the burst they come in, by the events' own clock.
#include "pos_app/screens/common/click_through_guard.h"

#include <QApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace pos::app {

ClickThroughGuard::ClickThroughGuard(QObject* parent) : QObject(parent)
{
}

void ClickThroughGuard::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<ClickThroughGuard*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new ClickThroughGuard(app));
}

namespace {

// How far apart two presses may be and still be one double click or double tap.
qreal doubleClickReach()
{
    const QStyleHints* hints = QGuiApplication::styleHints();
    return qMax(hints->mouseDoubleClickDistance(), hints->touchDoubleTapDistance());
}

} // namespace

bool ClickThroughGuard::continuesBurst(const QMouseEvent* press) const
{
    const int interval = QApplication::doubleClickInterval();
    if (!m_hadPress || interval <= 0 || press->timestamp() < m_lastPressTime)
        return false;
    // A release that never reached a widget (the one pressed went meanwhile) leaves the press.
    const quint64 free = qMax(m_lastPressTime, m_lastReleaseTime);
    if (press->timestamp() >= free && press->timestamp() - free >= quint64(interval))
        return false;
    return QLineF(press->globalPosition(), m_lastPressPosition).length() <= doubleClickReach();
}

bool ClickThroughGuard::landsOnNew(QWidget* pressed, const QMouseEvent* press) const
{
    if (!continuesBurst(press))
        return false;
    // A pop-up (a list of choices, a menu) opens to be picked from at once.
    if (pressed->window()->windowType() == Qt::Popup)
        return false;
    for (QWidget* widget = pressed; widget; widget = widget->parentWidget()) {
        if (m_fresh.contains(widget))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

bool ClickThroughGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::EnabledChange:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isEnabled())
            m_fresh.insert(watched);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // The window system hands each button event to the window first, which then sends its
        // own copy to the widget under the pointer: only the widgets' copies are judged, or the
        // window's would count as the press before and clear what appeared since.
        return watched->isWidgetType() &&
            judgeButton(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool ClickThroughGuard::judgeButton(QWidget* pressed, QMouseEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return judgePress(pressed, event);
    case QEvent::MouseButtonDblClick:
        // Where the window system makes the second press of a double click, a widget gets it
        // as this event alone (its default handling presses again): judged as that press.
        return m_ignoringButtons || judgePress(pressed, event);
    case QEvent::MouseButtonRelease:
        if (event->buttons() == Qt::NoButton)
            m_lastReleaseTime = event->timestamp();
        if (!m_ignoringButtons)
            return false;
        if (event->buttons() == Qt::NoButton)
            m_ignoringButtons = false;
        return true;
    default:
        return false;
    }
}

bool ClickThroughGuard::judgePress(QWidget* pressed, QMouseEvent* event)
{
    // A press the widget passes on to its parent comes here once for each of them.
    if (event == m_lastPress && event->timestamp() == m_lastPressTime)
        return m_lastIgnored;
    m_lastIgnored = landsOnNew(pressed, event);
    // What appears while the burst goes on stays new to it: an ignored press re-arms nothing,
    // and only a press after a pause, or elsewhere, starts counting afresh.
    if (!continuesBurst(event))
        m_fresh.clear();
    m_ignoringButtons = m_lastIgnored;
    m_hadPress = true;
    m_lastPress = event;
    m_lastPressTime = event->timestamp();
    m_lastPressPosition = event->globalPosition();
    return m_lastIgnored;
}

} // namespace pos::app
