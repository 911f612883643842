// The owner's first two-factor enrolment: the key to add to an authenticator app, the one-time
// recovery codes, and the app's code to confirm; confirming continues the sign-in.
#pragma once

#include "pos_app/state/account_providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class ViewSlot;

class TwoFactorSetupView : public QWidget {
    Q_OBJECT
public:
    TwoFactorSetupView(Providers& providers, TwoFactorSetupNeeded setup, QWidget* parent = nullptr);
    // With the enrolment already known: nothing is requested.
    TwoFactorSetupView(Providers& providers, TwoFactorSetupNeeded setup,
                       const TwoFactorEnrolment& known, QWidget* parent = nullptr);

private:
    TwoFactorSetupView(Providers& providers, TwoFactorSetupNeeded setup, QWidget* first,
                       QWidget* parent);
    QCoro::Task<> load();
    QCoro::Task<> confirm();
    QWidget* enrolment(const TwoFactorEnrolment& enrolment);

    Providers& m_providers;
    TwoFactorSetupNeeded m_setup;
    ViewSlot* m_slot;
    FormField* m_code = nullptr;
    ErrorText* m_error = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace pos::app
