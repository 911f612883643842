// Builds the manager sign-in form and runs its sign-in.
#include "pos_app/screens/back_office/manager/manager_sign_in_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/manager_error_message.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/step_card.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Builds the manager sign-in form and runs its sign-ins through the manager session notifier. A
// submit from the password or code field and a click on the button all lead to signIn(), which
// checks the fields, marks the form busy, awaits the notifier and hands a failure to
// showFailure(). When that failure asks for a two-factor code, askForCode() turns m_codeStep on,
// and later attempts carry the code field's text. A separate task fills in the business and e-mail
// of the last sign-in without holding up the form.
ManagerSignInScreen::ManagerSignInScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_error(new ErrorText)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("manager-sign-in"));
    m_business = new FormField(l.managerBusinessLabel(), QStringLiteral("manager-business"));
    m_business->setHelp(l.managerBusinessHelp());
    m_email = new FormField(l.accEmail(), QStringLiteral("manager-email"));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password = new PasswordField(l.managerPasswordLabel(), QStringLiteral("manager-password"));
    m_code = new FormField(l.managerCodeLabel(), QStringLiteral("manager-code"));
    m_code->setHelp(l.managerCodeHelp());
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    m_code->hide();
    m_error->setObjectName(QStringLiteral("manager-error"));
    m_signIn = themedButton(QStringLiteral("manager-sign-in-button"), l.managerSignInButton(),
                            ButtonLook::filled);

    auto* help = paragraph(l.managerSignInHelp());
    help->setObjectName(QStringLiteral("manager-sign-in-help"));
    QVBoxLayout* layout = framePage(this, l.managerTitle()).body;
    m_card =
        new StepCard(l.managerSignInTitle(),
                     {column({help, m_business, m_email, m_password, m_code, m_error, m_signIn})});
    layout->addWidget(m_card, 1);

    const auto submitted = [this] { startTask(this, m_providers, signIn()); };
    connect(m_password, &FormField::submitted, this, submitted);
    connect(m_code, &FormField::submitted, this, submitted);
    connect(m_signIn, &QPushButton::clicked, this, submitted);
    // This must come after the fields are created: the task writes into m_business and m_email,
    // and may do so before the constructor returns if the data is already there.
    startTask(this, m_providers, fillFromLastSignIn());
}

QCoro::Task<> ManagerSignInScreen::fillFromLastSignIn()
{
    // The form can be destroyed while the provider is awaited. The pointer is then null, and no
    // member may be touched after the await until it has been checked.
    const QPointer<ManagerSignInScreen> self(this);
    std::optional<RememberedSignIn> last;
    try {
        last = co_await awaitData(m_providers, lastManagerSignInProvider);
    } catch (...) {
        co_return; // nothing readable is remembered: the fields stay empty
    }
    if (!self || !last)
        co_return;
    // What the manager typed meanwhile stays.
    if (m_business->text().isEmpty())
        m_business->setText(last->business);
    // The two fields are judged separately, so a business typed by hand can stand beside a
    // remembered e-mail.
    if (m_email->text().isEmpty())
        m_email->setText(last->email);
}

QCoro::Task<> ManagerSignInScreen::signIn()
{
    // Enter while a sign-in runs would spend a one-time code twice.
    if (m_busy)
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    // Blanks are a password's content; a business code or e-mail of blanks is none.
    if (m_business->text().trimmed().isEmpty() || m_email->text().trimmed().isEmpty() ||
        m_password->text().isEmpty()) {
        showError(l.managerSignInIncomplete());
        co_return;
    }
    const QPointer<ManagerSignInScreen> self(this);
    ManagerSessionNotifier& session = m_providers.notifier(managerSessionProvider);
    // Until a code has been asked for, the code goes as nullopt and not as an empty text, so the
    // hidden field plays no part in the first attempt.
    ManagerCredentials credentials{m_business->text().toStdString(),
                                   m_codeStep ? std::optional(m_code->text().toStdString())
                                              : std::nullopt,
                                   m_email->text().toStdString(), m_password->text().toStdString()};
    setBusy(true);
    m_error->setText(std::nullopt);
    // The exception is only stored in the catch, so that the check for a destroyed form comes
    // first and setBusy(false) runs after success and failure alike.
    std::exception_ptr failure;
    try {
        co_await session.signIn(std::move(credentials));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setBusy(false);
    if (failure)
        showFailure(failure);
}

void ManagerSignInScreen::setBusy(bool busy)
{
    // The flag is needed beside the disabled button, because Enter in a field reaches signIn()
    // without the button.
    m_busy = busy;
    m_signIn->setEnabled(!busy);
}

// Rethrows the stored exception so that the catch clauses can choose the text by type. The pointer
// must not be null, which signIn() checks before it calls.
void ManagerSignInScreen::showFailure(const std::exception_ptr& failure)
{
    const AppLocalizations l = AppLocalizations::of(this);
    try {
        std::rethrow_exception(failure);
    } catch (const TwoFactorCodeNeeded& needed) {
        // The step is switched on for a missing code and a refused one alike; only the message
        // tells them apart.
        askForCode();
        showError(needed.codeWasGiven() ? l.managerCodeInvalid() : l.managerCodeNeeded());
    } catch (const WrongCredentials&) {
        showError(l.managerWrongCredentials());
    } catch (...) {
        showError(managerSignInErrorMessage(l, failure));
    }
}

void ManagerSignInScreen::showError(const QString& error)
{
    m_error->setText(error);
    // On a short window the line sits under the fold; it is scrolled to once laid out.
    QMetaObject::invokeMethod(
        this, [this] { m_card->ensureWidgetVisible(m_error, 0, 16); }, Qt::QueuedConnection);
}

// Can run again after a further refused code: the flag and the field are then already on, and the
// call just brings the focus back to the code.
void ManagerSignInScreen::askForCode()
{
    m_codeStep = true;
    m_code->show();
    m_code->edit()->setFocus();
}

} // namespace pos::app
