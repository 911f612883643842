// Signing a user of the business account in on this till: the owner, a manager or a staff
// member with an e-mail account. The form follows the sign-in through everything it can stop
// at: a second factor, the choice of business, the first two-factor enrolment, the security
// questions, a required password change and a forgotten password.
#pragma once

#include "pos_app/state/account_providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class PasswordField;
class ThemedText;
class ViewSlot;

class AccountSignInForm : public QWidget {
    Q_OBJECT
public:
    explicit AccountSignInForm(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> fillRememberedEmail();
    // `checked`: the fields are on screen and their checks run first.
    QCoro::Task<> submit(bool checked);
    void received(const AccountStep& step);
    void failed(const std::exception_ptr& failure);
    void forgotPassword();
    void recovered(bool changed);
    QWidget* choices(const std::vector<BusinessChoice>& businesses);
    // Shows `view` in the form's place; none shows the form again.
    void showInstead(QWidget* view);
    void setCodeAsked(bool asked);

    Providers& m_providers;
    bool m_emailTouched = false;
    bool m_codeAsked = false;
    bool m_busy = false;
    std::optional<std::string> m_chosenBusiness;

    QWidget* m_form;
    FormField* m_email;
    PasswordField* m_password;
    FormField* m_code;
    QCheckBox* m_remember;
    ThemedText* m_notice;
    ErrorText* m_error;
    QPushButton* m_submit;
    ViewSlot* m_instead;
};

} // namespace pos::app
