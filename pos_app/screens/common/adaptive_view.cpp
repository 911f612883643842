// A view that arranges its content for the window's phone, tablet or desktop layout, and again
// when the window crosses into another layout or the language changes.
#include "pos_app/screens/common/adaptive_view.h"

#include "pos_app/state/hardware_state.h"

#include <QEvent>

namespace pos::app {

void retire(QWidget* widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

AdaptiveView::AdaptiveView(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    m_settings = providers.listen(hardwareSettingsProvider, [this] { follow(); });
}

void AdaptiveView::rearrange()
{
    m_arranged = true;
    arrange(m_layout);
}

bool AdaptiveView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ParentChange:
        // The window is known only once the view is placed in it.
        if (window() != m_window) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = window();
            m_window->installEventFilter(this);
        }
        follow();
        break;
    case QEvent::LanguageChange:
        // The content takes its texts when it is made.
        if (m_arranged)
            rearrange();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool AdaptiveView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

void AdaptiveView::follow()
{
    if (!m_window)
        return;
    const WindowLayout now = WindowLayout::of(m_providers, this);
    if (m_arranged && now == m_layout)
        return;
    m_layout = now;
    rearrange();
}

} // namespace pos::app
