// The click-through guard: presses timed against the press before, by the events' own clock.
#include "pos_app/screens/till/click_through_guard.h"

#include <QApplication>
#include <QMouseEvent>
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

bool ClickThroughGuard::landsOnNew(QObject* watched, const QEvent* event) const
{
    const auto* press = static_cast<const QMouseEvent*>(event);
    const int interval = QApplication::doubleClickInterval();
    if (!m_hadPress || interval <= 0 || press->timestamp() < m_lastPressTime ||
        press->timestamp() - m_lastPressTime >= quint64(interval))
        return false;
    auto* pressed = qobject_cast<QWidget*>(watched);
    // A pop-up (a list of choices, a menu) opens to be picked from at once.
    if (!pressed || pressed->window()->windowType() == Qt::Popup)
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
    case QEvent::MouseButtonPress: {
        // A press the widget passes on to its parent comes here once for each of them.
        if (event == m_lastPress &&
            static_cast<QMouseEvent*>(event)->timestamp() == m_lastPressTime)
            return m_lastIgnored;
        m_lastIgnored = landsOnNew(watched, event);
        m_ignoringButtons = m_lastIgnored;
        m_hadPress = true;
        m_lastPress = event;
        m_lastPressTime = static_cast<QMouseEvent*>(event)->timestamp();
        m_fresh.clear();
        return m_lastIgnored;
    }
    case QEvent::MouseButtonDblClick:
        return m_ignoringButtons;
    case QEvent::MouseButtonRelease:
        if (!m_ignoringButtons)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            m_ignoringButtons = false;
        return true;
    default:
        return false;
    }
}

} // namespace pos::app
