// The manager's sign-in on the till: the business code, e-mail and password of the business
// account, and the two-factor code once the server asks for it. A staff PIN is not enough here.
#pragma once

#include "pos_app/state/providers.h"

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <exception>

class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class PasswordField;
class StepCard;

class ManagerSignInScreen : public QWidget {
    Q_OBJECT
public:
    explicit ManagerSignInScreen(Providers& providers, QWidget* parent = nullptr);

    bool busy() const { return m_busy; }
    // What a failed sign-in tells the manager: once a code is asked for, the code field shows
    // and stays for the life of the form.
    void showFailure(const std::exception_ptr& failure);

private:
    QCoro::Task<> fillFromLastSignIn();
    QCoro::Task<> signIn();
    void setBusy(bool busy);
    void showError(const QString& error);
    void askForCode();

    Providers& m_providers;
    bool m_codeStep = false;
    bool m_busy = false;
    FormField* m_business;
    FormField* m_email;
    PasswordField* m_password;
    FormField* m_code;
    ErrorText* m_error;
    StepCard* m_card = nullptr;
    QPushButton* m_signIn;
};

} // namespace pos::app
