// A control that started a write stays disabled while the write runs, so one press cannot send
// it twice.
#pragma once

#include <QPointer>
#include <QWidget>

namespace pos::app {

// Holds `trigger` disabled for its own life, and gives it back enabled only when it was.
class DisabledWhileRunning {
public:
    explicit DisabledWhileRunning(QWidget* trigger)
        : m_trigger(trigger), m_wasEnabled(trigger && trigger->isEnabled())
    {
        if (m_trigger)
            m_trigger->setEnabled(false);
    }
    ~DisabledWhileRunning()
    {
        if (m_trigger && m_wasEnabled)
            m_trigger->setEnabled(true);
    }
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    QPointer<QWidget> m_trigger;
    bool m_wasEnabled;
};

} // namespace pos::app
