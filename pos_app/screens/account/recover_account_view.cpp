// Builds the account recovery view.
#include "pos_app/screens/account/recover_account_view.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_checks.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Runs account recovery as two stages in one view. The first sends the e-mail and code, and the
// answer, kept in m_started, brings the questions and the token for the second, which sends the
// answers and the new password. Whether m_started is set decides which stage is visible, and
// refresh applies this together with m_busy. Both stages go through run, which checks the fields,
// waits for the account flow and sorts out failures; a rejected token leads back to the first
// stage. The caller learns the outcome through m_done.
RecoverAccountView::RecoverAccountView(Providers& providers, const QString& email,
                                       std::function<void(bool)> done, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_done(std::move(done)), m_startError(new ErrorText),
      m_finishSlot(new ViewSlot)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("recover-account"));
    m_email = new FormField(l.accEmail(), QStringLiteral("recover-email"),
                            [l](const QString& value) -> std::optional<QString> {
                                // Looser than the sign-in: the server knows the address or not.
                                if (!value.contains(QLatin1Char('@')))
                                    return l.emailInvalid();
                                return std::nullopt;
                            });
    m_email->setText(email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_code = new FormField(l.recoverCodeLabel(), QStringLiteral("recover-code"),
                           [l](const QString& value) { return required(l, value); });
    m_code->edit()->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_business = new FormField(l.recoverBusinessLabel(), QStringLiteral("recover-business"),
                               [l](const QString& value) { return required(l, value); });
    // The hidden state is also the flag that run reads: while hidden, the field is neither checked
    // nor sent.
    m_business->hide();
    m_startError->setObjectName(QStringLiteral("recover-error"));
    m_continue =
        themedButton(QStringLiteral("recover-continue"), l.continueButton(), ButtonLook::filled);
    m_startStage = column(
        {paragraph(l.recoverIntro()), m_email, m_code, m_business, m_startError, m_continue});
    auto* back = themedButton(QStringLiteral("recover-back"), l.back(), ButtonLook::text);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(paragraph(l.recoverTitle(), TextRole::titleMedium));
    layout->addWidget(m_startStage);
    layout->addWidget(m_finishSlot);
    layout->addWidget(back, 0, Qt::AlignLeading);

    connect(m_code, &FormField::submitted, this,
            [this] { startTask(this, m_providers, run(Stage::start)); });
    connect(m_continue, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, run(Stage::start)); });
    // Going back is possible even while a request is running; if the view is then destroyed, run
    // notices it through its QPointer.
    connect(back, &QPushButton::clicked, this, [this] { m_done(false); });
    refresh();
}

// Builds the second stage anew for each successful start and points the members at the new
// widgets. The old answer pointers are dropped first, so run never reads fields from an earlier
// round.
QWidget* RecoverAccountView::finishStage(const RecoveryStarted& started)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const auto answered = [l](const QString& value) { return required(l, value); };
    QList<QWidget*> parts{paragraph(l.recoverAnswersIntro())};
    // One field per question the server asked, whatever their number: every answer is sent.
    m_answers.clear();
    // The fields keep the order of the questions, because the answers are later sent by position.
    // Two questions give recover-answer-0 and recover-answer-1; with none, only the password
    // fields remain.
    for (std::size_t i = 0; i < started.questions.size(); ++i) {
        auto* answer = new FormField(QString::fromStdString(started.questions[i]),
                                     QStringLiteral("recover-answer-%1").arg(i), answered);
        m_answers << answer;
        parts << answer;
    }
    m_password = new PasswordField(l.newPasswordLabel(), QStringLiteral("recover-password"),
                                   [l](const QString& value) { return passwordLength(l, value); });
    m_confirm = new PasswordField(
        l.confirmPasswordLabel(), QStringLiteral("recover-confirm"),
        [this, l](const QString& value) { return sameAs(l, m_password->text(), value); });
    m_finishError = new ErrorText;
    m_finishError->setObjectName(QStringLiteral("recover-error"));
    m_change = themedButton(QStringLiteral("recover-change"), l.changePasswordButton(),
                            ButtonLook::filled);
    connect(m_confirm, &FormField::submitted, this,
            [this] { startTask(this, m_providers, run(Stage::finish)); });
    connect(m_change, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, run(Stage::finish)); });
    parts << m_password << m_confirm << m_finishError << m_change;
    return column(parts);
}

// Must follow each change of m_started or m_busy that the user should see.
void RecoverAccountView::refresh()
{
    m_startStage->setVisible(!m_started);
    m_finishSlot->setVisible(bool(m_started));
    m_continue->setEnabled(!m_busy);
    // The second stage's button does not exist until the first start has succeeded.
    if (m_change)
        m_change->setEnabled(!m_busy);
}

QCoro::Task<> RecoverAccountView::run(Stage stage)
{
    // The fields' submitted signals can arrive while the buttons are disabled, so the flag is
    // tested here too.
    if (m_busy)
        co_return;
    const bool checked = stage == Stage::start
        ? validateAll({m_email, m_code}) && (m_business->isHidden() || m_business->validate())
        : [this] {
              // validate comes before passed so that each answer is checked even after one has
              // failed. If the first fails and the second passes, the second step gives true &&
              // false, and the result stays false.
              bool passed = true;
              for (FormField* answer : m_answers)
                  passed = answer->validate() && passed;
              return validateAll({m_password, m_confirm}) && passed;
          }();
    if (!checked)
        co_return;
    QPointer<RecoverAccountView> self(this);
    // Points at the label of the stage being run; the failure branch may redirect it.
    ErrorText* error = stage == Stage::start ? m_startError : m_finishError;
    m_busy = true;
    error->setText(std::nullopt);
    refresh();
    const auto flow = m_providers.read(accountFlowProvider);
    try {
        if (stage == Stage::start) {
            // Stays empty while the business field is hidden, which tells the flow that no
            // business was given rather than sending an empty text.
            std::optional<std::string> business;
            if (!m_business->isHidden())
                business = m_business->text().toStdString();
            RecoveryStarted started = co_await flow->startRecovery(
                std::move(business), m_code->text().toStdString(), m_email->text().toStdString());
            if (!self)
                co_return;
            // Keeps the token for the second stage; the switch of stages itself happens in the
            // refresh at the end.
            m_started = started;
            m_finishSlot->showView(finishStage(started));
        } else {
            std::vector<std::string> answers;
            // Answers lose their surrounding spaces, whereas the password is sent exactly as
            // typed.
            for (FormField* answer : m_answers)
                answers.push_back(answer->text().trimmed().toStdString());
            // A copy held in the coroutine stays valid through the wait even if the view and
            // m_started are destroyed.
            const std::string token = m_started->recoveryToken;
            co_await flow->finishRecovery(std::move(answers), m_password->text().toStdString(),
                                          token);
            if (!self)
                co_return;
            // Cleared before the callback, because m_done may destroy the view; returning at once
            // also skips the refresh below.
            m_busy = false;
            m_done(true);
            co_return;
        }
    } catch (...) {
        if (!self)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        const AppLocalizations l = AppLocalizations::of(this);
        const auto fields = rejectedFields(failure);
        // Once revealed, the business field stays for the rest of the view's life, and the next
        // start requires it and sends it.
        if (fields && fields->contains("business"))
            m_business->show();
        // A rejected token makes the second stage useless, so the user starts over with the e-mail
        // kept and the code emptied. The message moves to the first stage's label because refresh
        // is about to hide the second.
        if (fields && fields->contains("recovery_token")) {
            m_started.reset();
            m_code->setText(QString());
            error = m_startError;
        }
        error->setText(recoveryErrorMessage(l, failure));
    }
    // The flag has to be cleared first, since refresh derives the buttons' state from it.
    m_busy = false;
    refresh();
}

} // namespace pos::app
