// Creating the account of a new business from this till: the owner, the business and its first
// store, the e-mail and a password. The registration pairs the till and continues like a sign-in.
#pragma once

#include "pos_app/state/account_providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class PasswordField;
class ViewSlot;

class CreateAccountForm : public QWidget {
    Q_OBJECT
public:
    explicit CreateAccountForm(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<> submit();
    void setBusy(bool busy);

    Providers& m_providers;
    bool m_busy = false;
    QWidget* m_form;
    FormField* m_owner;
    FormField* m_business;
    FormField* m_store;
    FormField* m_email;
    FormField* m_phone;
    PasswordField* m_password;
    PasswordField* m_confirm;
    QCheckBox* m_terms;
    ErrorText* m_error;
    QPushButton* m_submit;
    ViewSlot* m_next;
};

} // namespace pos::app
