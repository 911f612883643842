// Setting a new password without the old one, in two stages: the e-mail with an authenticator or
// recovery code (and the business code when the address belongs to several businesses), then the
// answers to the account's security questions with the new password.
#pragma once

#include "pos_app/state/account_providers.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class PasswordField;
class ViewSlot;

class RecoverAccountView : public QWidget {
    Q_OBJECT
public:
    // `done` gets true once the password was changed, false when the user goes back.
    RecoverAccountView(Providers& providers, const QString& email, std::function<void(bool)> done,
                       QWidget* parent = nullptr);

private:
    enum class Stage { start, finish };
    QCoro::Task<> run(Stage stage);
    QWidget* startStage();
    QWidget* finishStage(const RecoveryStarted& started);
    void refresh();

    Providers& m_providers;
    std::function<void(bool)> m_done;
    std::optional<RecoveryStarted> m_started;
    bool m_busy = false;

    QWidget* m_startStage;
    FormField* m_email;
    FormField* m_code;
    FormField* m_business;
    ErrorText* m_startError;
    QPushButton* m_continue;
    ViewSlot* m_finishSlot;
    QList<FormField*> m_answers;
    PasswordField* m_password = nullptr;
    PasswordField* m_confirm = nullptr;
    ErrorText* m_finishError = nullptr;
    QPushButton* m_change = nullptr;
};

} // namespace pos::app
