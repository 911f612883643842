// The account gate: one view slot that shows the welcome, create or sign-in step, or the back
// office alone once the sessions say this device holds no till.
#include "pos_app/screens/account/account_gate.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_sign_in_form.h"
#include "pos_app/screens/account/create_account_form.h"
#include "pos_app/screens/account/welcome_screen.h"
#include "pos_app/screens/common/account_step_page.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QVBoxLayout>

namespace pos::app {

// Decides which single view fills the slot, from two inputs: the step chosen by the user and the
// two session providers it listens to. Changes on either side end in refresh, which works out the
// wanted view and replaces the current one only if it differs. The buttons of the step views lead
// back into setStep, which closes the loop.
AccountGate::AccountGate(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_slot(new ViewSlot)
{
    setObjectName(QStringLiteral("account-gate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    m_session = providers.listen(managerSessionProvider, [this] { refresh(); });
    m_reason = providers.listen(noTillReasonProvider, [this] { refresh(); });
    refresh();
}

void AccountGate::setStep(Step step)
{
    m_step = step;
    refresh();
}

void AccountGate::refresh()
{
    // Both are needed: a manager session alone, or a reason alone, leaves the steps on screen.
    const bool noTill = m_providers.read(managerSessionProvider).has_value() &&
        m_providers.read(noTillReasonProvider).has_value();
    // Having no till outranks the step, but m_step is kept: if the session ends while it is
    // create, a fresh create form appears.
    const Shown wanted = noTill   ? Shown::noTill
        : m_step == Step::welcome ? Shown::welcome
        : m_step == Step::create  ? Shown::create
                                  : Shown::signIn;
    // The same view stays: a form keeps what was typed while the sessions change around it.
    if (wanted == m_shown)
        return;
    // Recorded before the view is built, so a refresh arriving meanwhile finds nothing to do. It
    // starts as none, which makes the first refresh build a view.
    m_shown = wanted;
    m_slot->showView(noTill ? makeScreenPart(screen_part::noTillHome, m_providers) : stepView());
}

QWidget* AccountGate::stepView()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const auto back = [this] { setStep(Step::welcome); };
    switch (m_step) {
    case Step::welcome: {
        auto* welcome = new WelcomeScreen(m_providers);
        connect(welcome, &WelcomeScreen::createRequested, this, [this] { setStep(Step::create); });
        connect(welcome, &WelcomeScreen::signInRequested, this, [this] { setStep(Step::signIn); });
        return welcome;
    }
    case Step::create:
        return new AccountStepPage(l.createAccountTitle(), new CreateAccountForm(m_providers),
                                   back);
    case Step::signIn:
        return new AccountStepPage(l.accountSignInTitle(), new AccountSignInForm(m_providers),
                                   back);
    }
    // Reached only by a value outside the enum.
    return nullptr;
}

} // namespace pos::app
