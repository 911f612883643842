// The owner's two security questions, asked once after a sign-in: pick two different questions
// of the server's list, answer them, confirm with the current password; saving continues the
// sign-in.
#pragma once

#include "pos_app/state/account_providers.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QPushButton;

namespace pos::app {

class ErrorText;
class FormField;
class PasswordField;
class ViewSlot;

class SecurityQuestionsView : public QWidget {
    Q_OBJECT
public:
    using Questions = std::vector<std::pair<std::string, std::string>>;

    SecurityQuestionsView(Providers& providers, SecurityQuestionsNeeded step,
                          QWidget* parent = nullptr);
    // With the server's questions already known: nothing is requested.
    SecurityQuestionsView(Providers& providers, SecurityQuestionsNeeded step,
                          const Questions& known, QWidget* parent = nullptr);

private:
    void showQuestions(const Questions& questions);

    QCoro::Task<> load();
    QCoro::Task<> save();
    QWidget* form(const Questions& questions);
    QComboBox* pick(const QString& key, const Questions& questions, int chosen);
    void setBusy(bool busy);

    Providers& m_providers;
    SecurityQuestionsNeeded m_step;
    ViewSlot* m_slot;
    QComboBox* m_first = nullptr;
    QComboBox* m_second = nullptr;
    FormField* m_firstAnswer = nullptr;
    FormField* m_secondAnswer = nullptr;
    PasswordField* m_password = nullptr;
    ErrorText* m_error = nullptr;
    QPushButton* m_save = nullptr;
};

} // namespace pos::app
