// Focus lent while a control is disabled.
#include "pos_app/ui/held_focus.h"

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

} // namespace

void lendFocusUntilEnabled(QWidget* control, QWidget* lentTo)
{
    new FocusBackWhenEnabled(control, lentTo);
}

} // namespace pos::app
