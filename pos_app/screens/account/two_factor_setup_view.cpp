// Builds the two-factor enrolment view.
#include "pos_app/screens/account/two_factor_setup_view.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_next_step.h"
#include "pos_app/screens/account/secret_clipboard.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_messages.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The view shows an enrolment's key and recovery codes, and sends the typed code to the account
// flow to confirm it. Both public constructors go through the private one, which sets up the slot;
// one then requests the enrolment, the other draws the one it was given. The code field, error
// text and button exist only after enrolment() has run, and confirm() is started only by signals
// connected there. After each wait the coroutines test a QPointer before using the view, and the
// step that follows takes over the same slot.
QLabel* selectable(const QString& key, const QString& text)
{
    auto* label = new QLabel(text);
    label->setObjectName(key);
    // A QLabel otherwise guesses the format from the text; plain text shows each character as it
    // is and keeps the line breaks between recovery codes.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

} // namespace

// A null `first` leaves the slot empty, for the constructor that fills it in its own body.
TwoFactorSetupView::TwoFactorSetupView(Providers& providers, TwoFactorSetupNeeded setup,
                                       QWidget* first, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_setup(std::move(setup)), m_slot(new ViewSlot)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    if (first)
        m_slot->showView(first);
}

// The delegated constructor has finished before the body runs, so load() finds the slot and the
// stored setup ready.
TwoFactorSetupView::TwoFactorSetupView(Providers& providers, TwoFactorSetupNeeded setup,
                                       QWidget* parent)
    : TwoFactorSetupView(providers, std::move(setup), loadingBar("two-factor-loading"), parent)
{
    startTask(this, m_providers, load());
}

// The enrolment is drawn in the body and not passed on as `first`: enrolment() needs a constructed
// widget, and the members it sets would be reset to null by their default initialisers if it ran
// before the delegated constructor.
TwoFactorSetupView::TwoFactorSetupView(Providers& providers, TwoFactorSetupNeeded setup,
                                       const TwoFactorEnrolment& known, QWidget* parent)
    : TwoFactorSetupView(providers, std::move(setup), nullptr, parent)
{
    m_slot->showView(enrolment(known));
}

QCoro::Task<> TwoFactorSetupView::load()
{
    QPointer<TwoFactorSetupView> self(this);
    const auto flow = m_providers.read(accountFlowProvider);
    const TwoFactorSetupNeeded setup = m_setup;
    try {
        const TwoFactorEnrolment enrolled = co_await flow->startTwoFactor(setup);
        // If the view has gone, the result is dropped. Drawing happens inside the try, so an
        // exception thrown there ends in the error text as well.
        if (self)
            m_slot->showView(enrolment(enrolled));
    } catch (...) {
        if (!self)
            co_return;
        auto* error = new ErrorText(
            accountErrorMessage(AppLocalizations::of(this), std::current_exception()));
        error->setObjectName(QStringLiteral("two-factor-failed"));
        m_slot->showView(error);
    }
}

// Whatever is needed from the parameter is copied into the labels and the copy button's handler,
// so the reference has to last only for this call. It also sets the members confirm() uses.
QWidget* TwoFactorSetupView::enrolment(const TwoFactorEnrolment& enrolment)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString key = QString::fromStdString(enrolment.key);
    auto* copy = new QToolButton;
    copy->setObjectName(QStringLiteral("two-factor-copy"));
    setButtonIcon(copy, appIcon(Icon::copy), copy->iconSize().width());
    copy->setToolTip(l.twoFactorCopyKey());
    copy->setAccessibleName(l.twoFactorCopyKey());
    // The key is captured by value for later clicks. A successful confirmation may replace this
    // view seconds after a copy; the clearing belongs to the window and still happens.
    connect(copy, &QToolButton::clicked, this, [this, key] { copySecret(m_providers, this, key); });
    auto* keyRow = new QWidget;
    auto* row = new QHBoxLayout(keyRow);
    row->setContentsMargins(0, 0, 0, 0);
    auto* keyText = selectable(QStringLiteral("two-factor-key"), key);
    // A key reads left to right in every language.
    keyText->setLayoutDirection(Qt::LeftToRight);
    // Qt mirrors AlignLeft in a right-to-left layout, so this alignment holds only together with
    // the direction set above.
    keyText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(keyText, 1);
    row->addWidget(copy);

    QStringList codes;
    for (const std::string& code : enrolment.recoveryCodes)
        codes << QString::fromStdString(code);
    auto* codesText =
        selectable(QStringLiteral("two-factor-recovery-codes"), codes.join(QLatin1Char('\n')));
    codesText->setLayoutDirection(Qt::LeftToRight);

    m_code = new FormField(l.managerCodeLabel(), QStringLiteral("two-factor-code"));
    // The hints steer an on-screen keyboard and ask it not to remember the input; they do not stop
    // letters typed on a physical one.
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    m_error = new ErrorText;
    m_error->setObjectName(QStringLiteral("two-factor-error"));
    m_confirm = themedButton(QStringLiteral("two-factor-confirm"), l.twoFactorConfirmButton(),
                             ButtonLook::filled);
    // Submitting the field and clicking the button lead to the same coroutine, which lets only one
    // run at a time.
    connect(m_code, &FormField::submitted, this,
            [this] { startTask(this, m_providers, confirm()); });
    connect(m_confirm, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, confirm()); });
    return column({paragraph(l.twoFactorSetupTitle(), TextRole::titleMedium),
                   paragraph(l.twoFactorSetupBody()),
                   paragraph(l.twoFactorKeyLabel(), TextRole::labelMedium), keyRow,
                   paragraph(l.twoFactorRecoveryHelp(), TextRole::bodySmall), codesText, m_code,
                   m_error, m_confirm});
}

QCoro::Task<> TwoFactorSetupView::confirm()
{
    // The button's state marks a running confirmation. The field's submitted signal does not
    // depend on the button, so it has to be stopped here.
    if (!m_confirm->isEnabled())
        co_return;
    QPointer<TwoFactorSetupView> self(this);
    Providers& providers = m_providers;
    m_confirm->setEnabled(false);
    m_error->setText(std::nullopt);
    const auto flow = providers.read(accountFlowProvider);
    const TwoFactorSetupNeeded setup = m_setup;
    // No check: an empty code goes to the server, which refuses it as a wrong one.
    const std::string code = m_code->text().toStdString();
    try {
        const AccountStep next = co_await flow->confirmTwoFactor(setup, code);
        if (!self)
            co_return;
        // With a next view the coroutine ends here and leaves the replaced form alone. Without one
        // it goes on to enable the button again.
        if (QWidget* view = accountNextStep(providers, next)) {
            m_slot->showView(view);
            co_return;
        }
    } catch (...) {
        if (!self)
            co_return;
        const AppLocalizations l = AppLocalizations::of(this);
        const std::exception_ptr failure = std::current_exception();
        // A rejection is worded as a wrong code; other failures keep the general account message.
        m_error->setText(isRejection(failure) ? l.managerCodeInvalid()
                                              : accountErrorMessage(l, failure));
    }
    // Both a failure and a step without a view end here, so the user can try again with the code
    // still in the field.
    m_confirm->setEnabled(true);
}

} // namespace pos::app
