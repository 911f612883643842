// Builds the account sign-in form and follows its steps.
#include "pos_app/screens/account/account_sign_in_form.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_checks.h"
#include "pos_app/screens/account/account_next_step.h"
#include "pos_app/screens/account/recover_account_view.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/icons.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Runs the account sign-in as a form whose place can be taken by another view: the next step, the
// choice of a business or the password recovery. Submitting starts a coroutine that calls the
// account flow and passes its outcome to received or failed, which either swap the view or put a
// message on the form. The form is only hidden meanwhile, so its fields keep their text for the
// next attempt. Coroutines can outlive the widget, so they check a QPointer after waiting before
// they touch members.
AccountSignInForm::AccountSignInForm(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_form(new QWidget), m_remember(new QCheckBox),
      m_error(new ErrorText), m_instead(new ViewSlot)
{
    const AppLocalizations l = AppLocalizations::of(this);
    m_email = new FormField(l.accEmail(), QStringLiteral("sign-in-email"),
                            [l](const QString& value) { return emailError(l, value); });
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password = new PasswordField(l.managerPasswordLabel(), QStringLiteral("sign-in-password"),
                                   [l](const QString& value) { return notEmpty(l, value); });
    // Has no check of its own and is not validated on submit: the first attempt goes out with an
    // empty code, and the answer decides whether the field appears.
    m_code = new FormField(l.managerCodeLabel(), QStringLiteral("sign-in-code"));
    m_code->setHelp(l.managerCodeHelp());
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    m_remember->setObjectName(QStringLiteral("sign-in-remember"));
    m_remember->setText(l.rememberMe());
    m_remember->setChecked(true);
    m_notice = paragraph(QString());
    m_notice->setObjectName(QStringLiteral("sign-in-notice"));
    m_error->setObjectName(QStringLiteral("sign-in-error"));
    m_submit =
        themedButton(QStringLiteral("sign-in-submit"), l.managerSignInButton(), ButtonLook::filled);
    auto* forgot =
        themedButton(QStringLiteral("sign-in-forgot"), l.forgotPassword(), ButtonLook::text);

    auto* form = new QVBoxLayout(m_form);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    for (QWidget* part : {static_cast<QWidget*>(m_email), static_cast<QWidget*>(m_password),
                          static_cast<QWidget*>(m_code), static_cast<QWidget*>(m_remember),
                          static_cast<QWidget*>(m_notice), static_cast<QWidget*>(m_error),
                          static_cast<QWidget*>(m_submit)})
        form->addWidget(part);
    form->addWidget(forgot, 0, Qt::AlignLeading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    layout->addWidget(m_instead);
    m_instead->hide();
    m_notice->hide();
    setCodeAsked(false);

    // textEdited reports typing only, not setText, so filling in the remembered address does not
    // count as a touch.
    connect(m_email->edit(), &QLineEdit::textEdited, this, [this] { m_emailTouched = true; });
    const auto submitted = [this] { startTask(this, m_providers, submit(true)); };
    connect(m_password, &FormField::submitted, this, submitted);
    connect(m_code, &FormField::submitted, this, submitted);
    connect(m_submit, &QPushButton::clicked, this, submitted);
    connect(forgot, &QPushButton::clicked, this, [this] { forgotPassword(); });
    startTask(this, m_providers, fillRememberedEmail());
}

QCoro::Task<> AccountSignInForm::fillRememberedEmail()
{
    QPointer<AccountSignInForm> self(this);
    std::optional<RememberedSignIn> last;
    try {
        last = co_await awaitData(m_providers, lastManagerSignInProvider);
    } catch (...) {
        co_return; // nothing remembered is readable: the field stays as it is
    }
    // The form may have been destroyed during the wait, so self is tested before any member is
    // read.
    if (!self || !last || last->email.isEmpty())
        co_return;
    // A value that arrives after the user has started typing never overwrites it.
    if (m_emailTouched || !m_email->text().isEmpty())
        co_return;
    m_email->setText(last->email);
    // What is left to type is the password: the focus goes there, unless the person has moved
    // it from the e-mail field to another control of the form meanwhile.
    const QWidget* focused = window()->focusWidget();
    // A form that is not on screen yet gets its focus later, when it is shown. On a visible one,
    // the focus moves if nothing has it, if the e-mail field has it or if it is outside this form.
    if (!isVisible())
        focusWhenShown(m_password->edit());
    else if (!focused || focused == m_email->edit() || !isAncestorOf(focused))
        m_password->edit()->setFocus();
}

void AccountSignInForm::setCodeAsked(bool asked)
{
    // Also remembered for failed, which words its message by whether the code was already being
    // asked for.
    m_codeAsked = asked;
    m_code->setVisible(asked);
}

// A view takes the form's place; null brings the form back. Exactly one of the two is visible.
void AccountSignInForm::showInstead(QWidget* view)
{
    m_instead->showView(view);
    m_instead->setVisible(view != nullptr);
    m_form->setVisible(view == nullptr);
}

QCoro::Task<> AccountSignInForm::submit(bool checked)
{
    // The busy flag is needed besides the disabled button, because Enter in a field submits too.
    // After a business is chosen, checked is false, as the fields have already passed.
    if (m_busy || (checked && !validateAll({m_email, m_password})))
        co_return;
    QPointer<AccountSignInForm> self(this);
    // Kept in the coroutine's frame, because it is still used after the wait, when the form and
    // its members may be gone.
    Providers& providers = m_providers;
    m_busy = true;
    m_submit->setEnabled(false);
    m_error->setText(std::nullopt);
    const auto flow = providers.read(accountFlowProvider);
    // Read before the wait, so the choice at the moment of submitting counts.
    const bool remember = m_remember->isChecked();
    std::optional<AccountStep> step;
    // Kept for later because co_await is not allowed inside a catch block, and the address may
    // have to be forgotten before the failure is shown.
    std::exception_ptr failure;
    try {
        step =
            co_await flow->signIn(m_chosenBusiness, m_code->text().toStdString(),
                                  m_email->text().toStdString(), m_password->text().toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    // The flow stores the address before it can still fail; without "remember" it goes again,
    // whatever the sign-in's outcome.
    if (!remember) {
        // Runs before the check of self, so the address is forgotten even if the form was closed
        // during the sign-in.
        try {
            co_await providers.notifier(managerSessionProvider).forgetLastSignIn();
        } catch (...) { // the sign-in's own outcome is what the user needs to see
        }
    }
    if (!self)
        co_return;
    m_busy = false;
    m_submit->setEnabled(true);
    // Either the step or the failure is set, never both.
    if (step)
        received(*step);
    else
        failed(failure);
}

void AccountSignInForm::received(const AccountStep& step)
{
    // Without a view the form simply stays, ready for another attempt.
    if (QWidget* next = signInStepView(m_providers, step))
        showInstead(next);
}

void AccountSignInForm::failed(const std::exception_ptr& failure)
{
    const AppLocalizations l = AppLocalizations::of(this);
    try {
        // Rethrown to tell the failures apart by type. A choice of business is not an error to
        // report but a question with its own view; anything else falls through to the checks
        // below.
        std::rethrow_exception(failure);
    } catch (const ChooseBusiness& choose) {
        showInstead(choices(choose.businesses()));
        return;
    } catch (...) {
    }
    if (const auto fields = rejectedFields(failure); fields && fields->contains("code")) {
        // The server asks for the second factor; asked again, the code was wrong.
        m_error->setText(m_codeAsked ? l.managerCodeInvalid() : l.managerCodeNeeded());
        // Comes after the message is chosen, since that depends on the old value: the first
        // rejection says a code is needed, the second that it was wrong.
        setCodeAsked(true);
        m_code->edit()->setFocus();
        return;
    }
    m_error->setText(accountErrorMessage(l, failure));
}

QWidget* AccountSignInForm::choices(const std::vector<BusinessChoice>& businesses)
{
    const AppLocalizations l = AppLocalizations::of(this);
    QList<QWidget*> rows{paragraph(l.chooseBusinessTitle(), TextRole::titleMedium)};
    for (const BusinessChoice& business : businesses) {
        auto* row =
            themedButton(QStringLiteral("choose-business-") + QString::fromStdString(business.code),
                         QString::fromStdString(business.name), ButtonLook::text);
        setButtonIcon(row, appIcon(Icon::storefront), row->iconSize().width());
        // Copies the code, because the list belongs to the caught exception and is gone by the
        // time a row is clicked.
        connect(row, &QPushButton::clicked, this, [this, code = business.code] {
            // Set before submit, which sends it along with the e-mail, password and code still in
            // the hidden form.
            m_chosenBusiness = code;
            showInstead(nullptr);
            startTask(this, m_providers, submit(false));
        });
        rows << row;
    }
    auto* list = column(rows, 4);
    list->setObjectName(QStringLiteral("choose-business"));
    return list;
}

void AccountSignInForm::forgotPassword()
{
    // A notice from an earlier recovery would no longer fit once a new one begins.
    m_notice->hide();
    showInstead(new RecoverAccountView(m_providers, m_email->text().trimmed(),
                                       [this](bool changed) { recovered(changed); }));
}

// Called when the recovery view is done. Without a change the form returns exactly as it was left.
void AccountSignInForm::recovered(bool changed)
{
    showInstead(nullptr);
    if (!changed)
        return;
    // The old password no longer applies and a code typed earlier belongs to the previous attempt,
    // so both are cleared; the e-mail stays for the new sign-in.
    m_password->setText(QString());
    m_code->setText(QString());
    setCodeAsked(false);
    m_notice->setText(AppLocalizations::of(this).recoverDone());
    m_notice->show();
}

} // namespace pos::app
