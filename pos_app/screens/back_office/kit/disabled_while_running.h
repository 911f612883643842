// A control that started a write stays disabled while the write runs, so one press cannot send
// it twice.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace pos::app {

// Holds `trigger` disabled for its own life, and gives it back enabled only when it was; the
// focus it had comes back to it when nothing else took it meanwhile, and it takes the focus
// when its window has none.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QWidget* trigger)
        : m_trigger(trigger), m_wasEnabled(trigger && trigger->isEnabled()),
          m_hadFocus(trigger && trigger->hasFocus())
    {
        if (!m_trigger)
            return;
        // Let go of the focus first: a disabled widget would hand it to the next one, and a
        // scroll area around them would scroll to that one.
        if (m_hadFocus) {
            m_trigger->clearFocus();
            m_focusLeftTo = QApplication::focusWidget();
        }
        m_trigger->setEnabled(false);
    }
    ~DisabledWhileRunning()
    {
        if (!m_trigger || !m_wasEnabled)
            return;
        m_trigger->setEnabled(true);
        // A dialog that asked first hands the focus back to the trigger while it is still
        // disabled, and so to nothing: the trigger takes it where nothing else has it.
        const bool focusUntouched =
            m_hadFocus && QApplication::focusWidget() == m_focusLeftTo.data();
        if (focusUntouched || !m_trigger->window()->focusWidget())
            m_trigger->setFocus(Qt::OtherFocusReason);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QWidget> m_trigger;
    bool m_wasEnabled;
    bool m_hadFocus;
    QPointer<QWidget> m_focusLeftTo;
};

} // namespace pos::app
