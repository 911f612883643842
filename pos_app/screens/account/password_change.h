// Changing the account password: one form for two places. After a sign-in whose password
// someone else chose, the change continues the sign-in; on the back office's "My password" page
// it goes through the back-office client and the page closes.
#pragma once

#include "pos_app/state/account_providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

class QPushButton;

namespace pos::app {

class ErrorText;
class PasswordField;
class ViewSlot;

// Where the form's password goes. save must not touch its object after its wait: the form calls
// done only while it is still shown.
class PasswordSaver {
public:
    virtual ~PasswordSaver() = default;
    virtual QCoro::Task<std::optional<AccountStep>> save(std::string currentPassword,
                                                         std::string newPassword) = 0;
    virtual void done(std::optional<AccountStep> result) = 0;
};

class ChangePasswordForm : public QWidget {
    Q_OBJECT
public:
    // `saver` outlives the form (it is the view the form is shown in).
    ChangePasswordForm(Providers& providers, PasswordSaver& saver, const QString& intro = {},
                       QWidget* parent = nullptr);

private:
    QCoro::Task<> save();

    Providers& m_providers;
    PasswordSaver& m_saver;
    PasswordField* m_current;
    PasswordField* m_new;
    PasswordField* m_confirm;
    ErrorText* m_error;
    QPushButton* m_save;
};

class RequiredPasswordChangeView : public QWidget, private PasswordSaver {
    Q_OBJECT
public:
    RequiredPasswordChangeView(Providers& providers, PasswordChangeNeeded step,
                               QWidget* parent = nullptr);

private:
    QCoro::Task<std::optional<AccountStep>> save(std::string currentPassword,
                                                 std::string newPassword) override;
    void done(std::optional<AccountStep> result) override;

    Providers& m_providers;
    PasswordChangeNeeded m_step;
    ViewSlot* m_slot;
};

// The page of the workspace module "password".
class MyPasswordScreen : public QWidget, private PasswordSaver {
    Q_OBJECT
public:
    explicit MyPasswordScreen(Providers& providers, QWidget* parent = nullptr);

private:
    QCoro::Task<std::optional<AccountStep>> save(std::string currentPassword,
                                                 std::string newPassword) override;
    void done(std::optional<AccountStep> result) override;

    Providers& m_providers;
};

} // namespace pos::app
