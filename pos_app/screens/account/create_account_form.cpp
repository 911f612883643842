// Builds the account creation form.
#include "pos_app/screens/account/create_account_form.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_checks.h"
#include "pos_app/screens/account/account_next_step.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {
// Collects the details of a new account, registers it and hands over to the step that the
// registration returns. The constructor builds two areas, the form and a slot that starts hidden.
// The button and the password confirmation field both lead to submit, which checks the input,
// marks the form busy, waits for the account flow and then either puts the next view in the form's
// place or shows the error. The form may be destroyed during that wait, so submit tests for this
// before it touches a member again.
constexpr int shortestName = 2;
} // namespace

CreateAccountForm::CreateAccountForm(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_form(new QWidget), m_terms(new QCheckBox),
      m_error(new ErrorText), m_next(new ViewSlot)
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Business and store share this minimum length; the owner's name only has to pass the required
    // check.
    const auto name = [l](const QString& value) { return atLeast(l, shortestName, value); };
    m_owner = new FormField(l.ownerNameLabel(), QStringLiteral("create-owner"),
                            [l](const QString& value) { return required(l, value); });
    m_business = new FormField(l.businessNameLabel(), QStringLiteral("create-business"), name);
    m_store = new FormField(l.storeNameLabel(), QStringLiteral("create-store"), name);
    m_store->setHelp(l.storeNameHelp());
    m_email = new FormField(l.accEmail(), QStringLiteral("create-email"),
                            [l](const QString& value) { return emailError(l, value); });
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = new FormField(l.phoneOptionalLabel(), QStringLiteral("create-phone"));
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_password = new PasswordField(l.managerPasswordLabel(), QStringLiteral("create-password"),
                                   [l](const QString& value) { return passwordLength(l, value); });
    // The password is read when the check runs, not when it is built, so the comparison uses the
    // text typed by then.
    m_confirm = new PasswordField(
        l.confirmPasswordLabel(), QStringLiteral("create-confirm"),
        [this, l](const QString& value) { return sameAs(l, m_password->text(), value); });
    m_terms->setObjectName(QStringLiteral("create-terms"));
    m_terms->setText(l.termsAccept());
    m_error->setObjectName(QStringLiteral("create-error"));
    m_submit =
        themedButton(QStringLiteral("create-submit"), l.createAccountButton(), ButtonLook::filled);

    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    for (QWidget* part : {static_cast<QWidget*>(m_owner), static_cast<QWidget*>(m_business),
                          static_cast<QWidget*>(m_store), static_cast<QWidget*>(m_email),
                          static_cast<QWidget*>(m_phone), static_cast<QWidget*>(m_password),
                          static_cast<QWidget*>(m_confirm), static_cast<QWidget*>(m_terms),
                          static_cast<QWidget*>(m_error), static_cast<QWidget*>(m_submit)})
        form->addWidget(part);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    layout->addWidget(m_next);
    m_next->hide();

    // Disabling the button does not stop this signal, which is why submit tests m_busy itself.
    connect(m_confirm, &FormField::submitted, this,
            [this] { startTask(this, m_providers, submit()); });
    connect(m_submit, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, submit()); });
}

// Must be called with false on every path that leaves the form alive after a wait, or submit would
// refuse all later attempts.
void CreateAccountForm::setBusy(bool busy)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_busy = busy;
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? l.settingUpTill() : l.createAccountButton());
}

QCoro::Task<> CreateAccountForm::submit()
{
    if (m_busy ||
        !validateAll({m_owner, m_business, m_store, m_email, m_phone, m_password, m_confirm}))
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    // Tested after the fields, so the message about the terms appears only once the fields have
    // passed.
    if (!m_terms->isChecked()) {
        m_error->setText(l.termsRequired());
        co_return;
    }
    // The pointer becomes null if the form is destroyed during the wait. The reference to the
    // providers lives in the coroutine, so using it later does not go through this.
    QPointer<CreateAccountForm> self(this);
    Providers& providers = m_providers;
    setBusy(true);
    m_error->setText(std::nullopt);
    const auto flow = providers.read(accountFlowProvider);
    // The values are matched by position, and the password comes before the phone although the
    // form shows them the other way round. All six are strings, so a swapped pair would still
    // compile.
    AccountRegistration account{m_owner->text().toStdString(),    m_business->text().toStdString(),
                                m_store->text().toStdString(),    m_email->text().toStdString(),
                                m_password->text().toStdString(), m_phone->text().toStdString()};
    try {
        const AccountStep step = co_await flow->registerAccount(std::move(account));
        if (!self)
            co_return;
        // A new owner may still have to enrol, answer the questions or change the password:
        // the same steps as after a sign-in, so the owner is never left at a finished form.
        if (QWidget* next = signInStepView(providers, step)) {
            m_next->showView(next);
            m_next->show();
            m_form->hide();
        }
    } catch (...) {
        // A failure can also arrive after the form is gone, and then there is no label left to
        // write to.
        if (!self)
            co_return;
        m_error->setText(accountErrorMessage(l, std::current_exception()));
    }
    // Reached after success and failure alike; if the step gave no view, the form is still showing
    // and can be used again.
    setBusy(false);
}

} // namespace pos::app
