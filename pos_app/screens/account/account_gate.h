// The first screen of a till that is not paired with a business: welcome, create an account or
// sign in; and, once signed in on a device that holds no till, the back office alone.
#pragma once

#include "pos_app/state/providers.h"

#include <QWidget>

namespace pos::app {

class ViewSlot;

class AccountGate : public QWidget {
    Q_OBJECT
public:
    enum class Step { welcome, create, signIn };

    explicit AccountGate(Providers& providers, QWidget* parent = nullptr);

    Step step() const { return m_step; }

private:
    enum class Shown { none, noTill, welcome, create, signIn };
    void setStep(Step step);
    void refresh();
    QWidget* stepView();

    Providers& m_providers;
    Step m_step = Step::welcome;
    Shown m_shown = Shown::none;
    ViewSlot* m_slot;
    Subscription m_session;
    Subscription m_reason;
};

} // namespace pos::app
