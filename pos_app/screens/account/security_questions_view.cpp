// Builds the security questions view.
#include "pos_app/screens/account/security_questions_view.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_checks.h"
#include "pos_app/screens/account/account_next_step.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The view fetches the security questions, or takes a known list, and shows them as a form; the
// two picks, the two answers and the password then go to the account flow. Loading bar, form, load
// error and the following step all appear in the same slot, one replacing the other. The form's
// widgets are null until form() has run, so save() is started only by signals connected there.
// Both coroutines hold a QPointer to the view and test it after waiting, before they touch a
// member.
constexpr int shortestAnswer = 3;

} // namespace

SecurityQuestionsView::SecurityQuestionsView(Providers& providers, SecurityQuestionsNeeded step,
                                             QWidget* parent)
    : QWidget(parent), m_providers(providers), m_step(std::move(step)), m_slot(new ViewSlot)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    m_slot->showView(loadingBar("questions-loading"));
    // Started last, so that the slot already sits in the layout with the loading bar in it when
    // load() replaces its content.
    startTask(this, m_providers, load());
}

SecurityQuestionsView::SecurityQuestionsView(Providers& providers, SecurityQuestionsNeeded step,
                                             const Questions& known, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_step(std::move(step)), m_slot(new ViewSlot)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    showQuestions(known);
}

QCoro::Task<> SecurityQuestionsView::load()
{
    // Turns null when the view is destroyed, which can happen during the co_await below. The flow
    // and the step are locals for the same reason: the waiting call does not depend on members.
    QPointer<SecurityQuestionsView> self(this);
    const auto flow = m_providers.read(accountFlowProvider);
    const SecurityQuestionsNeeded step = m_step;
    Questions questions;
    // Carries the failure out of the handler, so that one test for a destroyed view serves both
    // outcomes.
    std::exception_ptr failure;
    try {
        questions = co_await flow->securityQuestions(step);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        auto* error = new ErrorText(recoveryErrorMessage(AppLocalizations::of(this), failure));
        error->setObjectName(QStringLiteral("questions-failed"));
        m_slot->showView(error);
        co_return;
    }
    showQuestions(questions);
}

void SecurityQuestionsView::showQuestions(const Questions& questions)
{
    // Without questions there is nothing to pick: a form with missing keys could only be
    // refused by the server.
    if (questions.empty()) {
        // An empty list gets the same object name as a failed load, but a general message, as
        // there is no exception to describe.
        auto* error = new ErrorText(AppLocalizations::of(this).unexpectedError());
        error->setObjectName(QStringLiteral("questions-failed"));
        m_slot->showView(error);
        return;
    }
    m_slot->showView(form(questions));
}

// Each entry shows the question's text and carries its key as item data. The comparison of the two
// picks and save() both read currentData(), so keys are compared and sent, not the displayed text.
QComboBox* SecurityQuestionsView::pick(const QString& key, const Questions& questions, int chosen)
{
    auto* list = new QComboBox;
    list->setObjectName(key);
    // The width follows the ten characters set below instead of the longest entry, so a long
    // question cannot stretch the form.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(10);
    for (const auto& [questionKey, text] : questions)
        list->addItem(QString::fromStdString(text), QString::fromStdString(questionKey));
    list->setCurrentIndex(chosen);
    return list;
}

// Creates the fields and points the members at them, so it must run before setBusy() or save(). It
// expects at least one question, which showQuestions() has checked.
QWidget* SecurityQuestionsView::form(const Questions& questions)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // The texts are captured by value because the validators stay in the fields after this
    // function has returned.
    const auto answer = [l](const QString& value) { return atLeast(l, shortestAnswer, value); };
    m_first = pick(QStringLiteral("question-first"), questions, 0);
    // With two or more questions the lists start on entries 0 and 1, so untouched picks already
    // differ. With a single question both start on 0, and the second answer's validator then
    // refuses the form.
    m_second = pick(QStringLiteral("question-second"), questions, questions.size() > 1 ? 1 : 0);
    m_firstAnswer = new FormField(l.securityAnswerLabel(), QStringLiteral("answer-first"), answer);
    m_secondAnswer =
        new FormField(l.securityAnswerLabel(), QStringLiteral("answer-second"),
                      [this, l, answer](const QString& value) -> std::optional<QString> {
                          // The answer's own message comes first; equal picks are reported only
                          // once the answer itself passes.
                          if (auto message = answer(value))
                              return message;
                          // The combo boxes have no validator, so the second answer's checks the
                          // pair. It reads both lists when it runs, so a pick changed after typing
                          // counts.
                          if (m_first->currentData() == m_second->currentData())
                              return l.securityQuestionsDifferent();
                          return std::nullopt;
                      });
    m_password = new PasswordField(l.currentPasswordLabel(), QStringLiteral("questions-password"),
                                   [l](const QString& value) { return notEmpty(l, value); });
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("questions-error"));
    m_save = themedButton(QStringLiteral("questions-save"), l.accSave(), ButtonLook::filled);
    connect(m_password, &FormField::submitted, this,
            [this] { startTask(this, m_providers, save()); });
    connect(m_save, &QPushButton::clicked, this, [this] { startTask(this, m_providers, save()); });
    return column(
        {paragraph(l.securityQuestionsTitle(), TextRole::titleMedium),
         paragraph(l.securityQuestionsIntro()),
         column({paragraph(l.securityQuestionFirst(), TextRole::labelMedium), m_first}, 4),
         m_firstAnswer,
         column({paragraph(l.securityQuestionSecond(), TextRole::labelMedium), m_second}, 4),
         m_secondAnswer, m_password, m_error, m_save});
}

// Only the button changes, and its enabled state is also what save() reads to know whether a save
// is running.
void SecurityQuestionsView::setBusy(bool busy)
{
    m_save->setEnabled(!busy);
}

QCoro::Task<> SecurityQuestionsView::save()
{
    // A disabled button sends no clicks, but the password field's submitted signal still arrives,
    // and without this test it would start a second save. The test comes first, so a running save
    // does not validate the fields again.
    if (!m_save->isEnabled() || !validateAll({m_firstAnswer, m_secondAnswer, m_password}))
        co_return;
    QPointer<SecurityQuestionsView> self(this);
    Providers& providers = m_providers;
    setBusy(true);
    m_error->setText(std::nullopt);
    const auto flow = providers.read(accountFlowProvider);
    const SecurityQuestionsNeeded step = m_step;
    // The inputs are copied before the wait, so the request keeps the values as they were
    // submitted, even if a field is edited or the view goes away meanwhile.
    const std::string password = m_password->text().toStdString();
    const std::string first = m_first->currentData().toString().toStdString();
    const std::string firstAnswer = m_firstAnswer->text().toStdString();
    const std::string second = m_second->currentData().toString().toStdString();
    const std::string secondAnswer = m_secondAnswer->text().toStdString();
    try {
        const AccountStep next = co_await flow->saveSecurityQuestions(
            step, password, first, firstAnswer, second, secondAnswer);
        if (!self)
            co_return;
        // A view for the next step takes the form's place, and the coroutine ends without touching
        // the old button. A null result falls through to the end, where the form becomes usable
        // again.
        if (QWidget* view = accountNextStep(providers, next)) {
            m_slot->showView(view);
            co_return;
        }
    } catch (...) {
        // The wait can also end in an exception after the view is gone, so the test is needed on
        // this path too.
        if (!self)
            co_return;
        m_error->setText(
            recoveryErrorMessage(AppLocalizations::of(this), std::current_exception()));
    }
    // Reached after a failure or a step without a view; the fields keep their content for another
    // try.
    setBusy(false);
}

} // namespace pos::app
