// A control that started a write stays disabled while the write runs, so one press cannot send
// it twice.
#pragma once

#include "pos_app/ui/first_field.h"
#include "pos_app/ui/held_focus.h"
#include "pos_app/ui/page_stack.h"

#include <QPointer>
#include <QWidget>

namespace pos::app {

// Holds `trigger` disabled for its own life, and gives it back enabled only when it was. The
// focus it had goes meanwhile to the first control of its page, and comes back to it when
// nothing else took it; it takes the focus too when its window has none.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QWidget* trigger)
        : m_trigger(trigger), m_wasEnabled(trigger && trigger->isEnabled())
    {
        if (!m_trigger)
            return;
        // The window's own focus, also while a dialog that has just closed is still active.
        const bool hadFocus = m_trigger->window()->focusWidget() == m_trigger;
        // Let go of the focus first: a disabled widget would hand it to the next one, and a
        // scroll area around them would scroll to that one.
        if (hadFocus)
            m_trigger->clearFocus();
        m_trigger->setEnabled(false);
        if (hadFocus) {
            QWidget* page = PageStack::pageOf(m_trigger);
            lendFocusUntilEnabled(m_trigger, firstFocusable(page ? page : m_trigger->window()));
        }
    }
    ~DisabledWhileRunning()
    {
        if (!m_trigger || !m_wasEnabled)
            return;
        m_trigger->setEnabled(true);
        if (!m_trigger->window()->focusWidget())
            m_trigger->setFocus(Qt::OtherFocusReason);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QWidget> m_trigger;
    bool m_wasEnabled;
};

} // namespace pos::app
