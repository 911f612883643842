// Builds the password change form and its two places.
#include "pos_app/screens/account/password_change.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_checks.h"
#include "pos_app/screens/account/account_next_step.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/snack_bar.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Checks a password change and sends it through a PasswordSaver, so the form does not know where
// the password goes. The form's save waits for the saver's save and calls done with the result
// only if the form still exists. RequiredPasswordChangeView is the saver during a sign-in: it
// sends the change to the account flow and shows the following step in its slot. MyPasswordScreen
// is the saver in the back office: it has no following step, so it confirms the change and closes
// its page.
ChangePasswordForm::ChangePasswordForm(Providers& providers, PasswordSaver& saver,
                                       const QString& intro, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_saver(saver), m_error(new ErrorText)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_current = new PasswordField(l.currentPasswordLabel(), QStringLiteral("password-current"),
                                  [l](const QString& value) { return notEmpty(l, value); });
    // The length is checked first, so a new password that is both too short and equal to the
    // current one gets the length message. The return type is spelled out because the branches
    // return different types.
    m_new = new PasswordField(l.newPasswordLabel(), QStringLiteral("password-new"),
                              [this, l](const QString& value) -> std::optional<QString> {
                                  if (auto tooShort = passwordLength(l, value))
                                      return tooShort;
                                  if (value == m_current->text())
                                      return l.passwordDifferent();
                                  return std::nullopt;
                              });
    // Compares with the text that m_new holds when the check runs.
    m_confirm = new PasswordField(
        l.confirmPasswordLabel(), QStringLiteral("password-confirm"),
        [this, l](const QString& value) { return sameAs(l, m_new->text(), value); });
    m_error->setObjectName(QStringLiteral("password-error"));
    m_save =
        themedButton(QStringLiteral("password-save"), l.changePasswordButton(), ButtonLook::filled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    if (!intro.isEmpty())
        layout->addWidget(paragraph(intro));
    for (QWidget* part : {static_cast<QWidget*>(m_current), static_cast<QWidget*>(m_new),
                          static_cast<QWidget*>(m_confirm), static_cast<QWidget*>(m_error),
                          static_cast<QWidget*>(m_save)})
        layout->addWidget(part);
    connect(m_confirm, &FormField::submitted, this,
            [this] { startTask(this, m_providers, save()); });
    connect(m_save, &QPushButton::clicked, this, [this] { startTask(this, m_providers, save()); });
}

QCoro::Task<> ChangePasswordForm::save()
{
    // The button's enabled state doubles as the busy flag. It has to be tested here because the
    // confirmation field can start a save without the button.
    if (!m_save->isEnabled() || !validateAll({m_current, m_new, m_confirm}))
        co_return;
    QPointer<ChangePasswordForm> self(this);
    // Taken before the wait so that the later call to done needs no member of the form.
    PasswordSaver& saver = m_saver;
    m_save->setEnabled(false);
    m_error->setText(std::nullopt);
    try {
        std::optional<AccountStep> result =
            co_await saver.save(m_current->text().toStdString(), m_new->text().toStdString());
        if (!self)
            co_return;
        // Enabled before done, because done may replace or close the view that holds this form.
        // For the same reason the coroutine returns straight after it.
        m_save->setEnabled(true);
        saver.done(std::move(result));
        co_return;
    } catch (...) {
        if (!self)
            co_return;
        m_error->setText(
            recoveryErrorMessage(AppLocalizations::of(this), std::current_exception()));
    }
    // Only a failed save gets here, since the successful path has already returned; the user can
    // then try again.
    m_save->setEnabled(true);
}

RequiredPasswordChangeView::RequiredPasswordChangeView(Providers& providers,
                                                       PasswordChangeNeeded step, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_step(std::move(step)), m_slot(new ViewSlot)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    // This view is the form's saver and also holds the form in its slot, which meets the rule that
    // the saver outlives the form.
    auto* change =
        column({paragraph(l.myPassword(), TextRole::titleMedium),
                new ChangePasswordForm(m_providers, *this, l.passwordChangeRequiredBody())});
    change->setObjectName(QStringLiteral("password-change-required"));
    m_slot->showView(change);
}

QCoro::Task<std::optional<AccountStep>>
RequiredPasswordChangeView::save(std::string currentPassword, std::string newPassword)
{
    // The flow and a copy of the step are held in the coroutine, as are the passwords taken by
    // value, so nothing is read from the view once the wait has begun.
    const auto flow = m_providers.read(accountFlowProvider);
    const PasswordChangeNeeded step = m_step;
    co_return co_await flow->changeRequiredPassword(step, std::move(currentPassword),
                                                    std::move(newPassword));
}

void RequiredPasswordChangeView::done(std::optional<AccountStep> result)
{
    // Without a next view the slot keeps the password form.
    if (QWidget* view = accountNextStep(m_providers, result))
        m_slot->showView(view);
}

MyPasswordScreen::MyPasswordScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("my-password"));
    // No intro is passed, so the form leaves out its opening paragraph.
    framePage(this, l.myPassword())
        .body->addWidget(
            scrolledBody(new ChangePasswordForm(m_providers, *this), centredColumn(480)), 1);
}

QCoro::Task<std::optional<AccountStep>> MyPasswordScreen::save(std::string currentPassword,
                                                               std::string newPassword)
{
    // The providers are the only member used, and only to begin the first wait. The page may be
    // closed while either wait runs, because what follows uses just the client and the passwords
    // held in the coroutine.
    const auto api = co_await awaitData(m_providers, managerApiProvider);
    co_await team_api::changeOwnPassword(*api, std::move(currentPassword), std::move(newPassword));
    // The user is already signed in, so there is no step to pass on, and done ignores its
    // argument.
    co_return std::nullopt;
}

void MyPasswordScreen::done(std::optional<AccountStep>)
{
    // The message comes before the pop because both lookups start from this page, which may not
    // survive being popped. Outside a page stack the page simply stays.
    SnackBar::of(this)->showMessage(AppLocalizations::of(this).passwordChanged());
    if (PageStack* stack = PageStack::of(this))
        stack->pop();
}

} // namespace pos::app
