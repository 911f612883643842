// The screen of a paired till with no register yet: asks for a manager, and tries again on a
// press.
#include "pos_app/screens/setup/waiting_for_register_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/step_card.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

// Shows a message with a single button, and each press runs tryAgain, which awaits the activation
// of the device stage. A failure is written into the card; success changes no view here, so moving
// on is left to whatever follows the stage.
WaitingForRegisterScreen::WaitingForRegisterScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_error(new ErrorText)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("waiting-for-register"));
    m_error->setObjectName(QStringLiteral("waiting-error"));
    m_tryAgain =
        themedButton(QStringLiteral("waiting-try-again"), l.tryAgain(), ButtonLook::filled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new StepCard(l.waitingTitle(),
                                   {column({paragraph(l.waitingBody()), m_error, m_tryAgain})}));
    connect(m_tryAgain, &QPushButton::clicked, this,
            [this] { startTask(this, m_providers, tryAgain()); });
}

QCoro::Task<> WaitingForRegisterScreen::tryAgain()
{
    // Activation may outlast the screen, so the members are used after the wait only when this
    // pointer is still set.
    QPointer<WaitingForRegisterScreen> self(this);
    Providers& providers = m_providers;
    // The disabled button is what keeps a second attempt from starting while one runs.
    m_tryAgain->setEnabled(false);
    m_error->setText(std::nullopt);
    try {
        // A register still missing leaves the stage unassigned without a failure.
        co_await providers.notifier(deviceStageProvider).activate();
    } catch (...) {
        if (self)
            m_error->setText(errorMessage(AppLocalizations::of(this), std::current_exception()));
    }
    // Done after success too: activation can end without a register, and the cashier must then be
    // able to press again.
    if (self)
        m_tryAgain->setEnabled(true);
}

} // namespace pos::app
