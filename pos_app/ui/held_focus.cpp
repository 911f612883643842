// Focus lent while a control is disabled.
#include "pos_app/ui/held_focus.h"

#include "pos_app/ui/first_field.h"
#include "pos_app/ui/page_stack.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace pos::app {
namespace {

class FocusBackWhenEnabled : public QObject {
public:
    FocusBackWhenEnabled(QWidget* control, QWidget* lentTo) : QObject(control), m_lentTo(lentTo)
    {
        control->installEventFilter(this);
        if (!lentTo)
            return;
        lentTo->setFocus(Qt::OtherFocusReason);
        // Where it landed: a tab widget hands it on to its tab bar.
        m_lentTo = lentTo->window()->focusWidget();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* control = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::EnabledChange || !control->isEnabled())
            return false;
        // The window's own focus, also while a dialog is the active window.
        const QWidget* focused = control->window()->focusWidget();
        if (!focused || focused == m_lentTo.data())
            control->setFocus(Qt::OtherFocusReason);
        control->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_lentTo;
};

class ShownPageFocus : public QObject {
public:
    explicit ShownPageFocus(QWidget* window) : QObject(window), m_window(window)
    {
        connect(qApp, &QApplication::focusChanged, this, &ShownPageFocus::changed);
    }

private:
    void changed(QWidget* old, QWidget* now)
    {
        // Only a focus that left a control of this window as it went: going to nothing, or on
        // from a control no longer shown. `old` may be in its destructor: only asked that.
        if (!old || old->window() != m_window || (now && old->isVisible()) ||
            m_window->focusWidget() != now)
            return;
        // Once the page's rebuild is done, unless a control of it took the focus meanwhile.
        QMetaObject::invokeMethod(
            this, [this, now = QPointer<QWidget>(now)] { settle(now); }, Qt::QueuedConnection);
    }
    void settle(const QPointer<QWidget>& landed)
    {
        QWidget* focused = m_window->focusWidget();
        if (focused != landed.data() || !m_window->isVisible())
            return;
        QWidget* page = shownPage(m_window);
        if (focused && (focused == page || page->isAncestorOf(focused)))
            return;
        if (QWidget* first = firstFocusable(page))
            first->setFocus(Qt::OtherFocusReason);
    }

    QWidget* m_window;
};

} // namespace

QWidget* shownPage(QWidget* window)
{
    QWidget* page = nullptr;
    for (PageStack* stack : window->findChildren<PageStack*>())
        if (stack->isVisible() && stack->top() && (!page || page->isAncestorOf(stack)))
            page = stack->top();
    return page ? page : window;
}

void keepFocusOnShownPage(QWidget* window)
{
    new ShownPageFocus(window);
}

void lendFocusUntilEnabled(QWidget* control, QWidget* lentTo)
{
    new FocusBackWhenEnabled(control, lentTo);
}

} // namespace pos::app
