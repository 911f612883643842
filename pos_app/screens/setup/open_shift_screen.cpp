// The open-shift screen: the cashier counts the drawer's cash and opens the shift; the previous
// shift's Z report shows above when one was closed in this run.
#include "pos_app/screens/setup/open_shift_screen.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/form_field.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/screens/shift/z_report_summary.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/router_provider.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/till_context.h"
#include "pos_app/ui/divider.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/step_card.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace pos::app {

// Shows a card with the opening cash field and opens a shift with the amount typed. rebuild makes
// the whole card anew when the staff session, the last closed shift or the manager session
// changes, and carries the typed text, the error and the busy state over. open, started by the
// button or from the field, checks the amount, records the shift and goes to the sell screen. As
// it waits in between, the widgets may be replaced or the screen destroyed before it resumes.
OpenShiftScreen::OpenShiftScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_slot(new ViewSlot)
{
    setObjectName(QStringLiteral("open-shift"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slot);
    m_staff = providers.listen(staffSessionProvider, [this] { rebuild(); });
    m_lastClosed = providers.listen(lastClosedShiftProvider, [this] { rebuild(); });
    m_manager = providers.listen(managerSessionProvider, [this] { rebuild(); });
    rebuild();
}

double OpenShiftScreen::cardWidth() const
{
    // Beside the last Z report only where there is room: an expanded window is never the phone
    // layout.
    const bool lastClosed = m_providers.read(lastClosedShiftProvider).has_value();
    return lastClosed && width() >= expandedWidth ? wideCard : narrowCard;
}

void OpenShiftScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // There is no card until the first rebuild has run.
    if (m_card)
        m_card->card()->setMaximumWidth(int(cardWidth()));
}

void OpenShiftScreen::rebuild()
{
    const AppLocalizations l = AppLocalizations::of(this);
    // Read from the old widgets before they are replaced, so a change of session does not wipe an
    // amount half typed or an error on show. On the first run both pointers are null, and the
    // field starts empty.
    const QString typed = m_cash ? m_cash->text() : QString();
    const std::optional<QString> error = m_error ? m_error->text() : std::nullopt;
    const auto& session = m_providers.read(staffSessionProvider);
    QList<QWidget*> parts;
    if (const auto& closed = m_providers.read(lastClosedShiftProvider)) {
        parts << new ZReportSummary(m_providers, *closed);
        QFrame* divider = dividerLine();
        divider->setObjectName(QStringLiteral("last-shift-divider"));
        parts << divider;
    }
    // The session may be missing here, for instance when a sign-out triggers this rebuild, so the
    // name falls back to an empty one.
    auto* signedIn =
        paragraph(l.signedInAs(session ? QString::fromStdString(session->name) : QString()));
    signedIn->setObjectName(QStringLiteral("open-shift-signed-in"));
    m_cash = new FormField(l.openingCashLabel(), QStringLiteral("opening-cash"));
    m_cash->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_cash->setText(typed);
    m_error = new ErrorText(error);
    m_error->setObjectName(QStringLiteral("open-shift-error"));
    m_open =
        themedButton(QStringLiteral("open-shift-open"), l.openShiftButton(), ButtonLook::filled);
    // A rebuild while open() is waiting must not offer an enabled button again.
    m_open->setEnabled(!m_busy);
    parts << signedIn << m_cash << m_error << m_open;
    // Asked for from the business home: the way back there, without signing out of the
    // account (which would ask for the e-mail and password again).
    if (m_providers.read(managerSessionProvider)) {
        auto* back = themedButton(QStringLiteral("open-shift-back"), l.back(), ButtonLook::text);
        connect(back, &QPushButton::clicked, this,
                [this] { m_providers.notifier(tillRequestedProvider).set(false); });
        parts << back;
    }
    auto* signOut =
        themedButton(QStringLiteral("open-shift-sign-out"), l.signOut(), ButtonLook::text);
    parts << signOut;
    connect(m_cash, &FormField::submitted, this, [this] { startTask(this, m_providers, open()); });
    connect(m_open, &QPushButton::clicked, this, [this] { startTask(this, m_providers, open()); });
    connect(signOut, &QPushButton::clicked, this,
            [this] { m_providers.notifier(staffSessionProvider).signOut(); });
    m_card = new StepCard(l.openShiftTitle(), {column(parts)}, cardWidth());
    m_slot->showView(m_card);
    m_cash->edit()->setFocus();
}

QCoro::Task<> OpenShiftScreen::open()
{
    // Disabling the button is not enough, since submitting from the field also lands here; without
    // this a second submit could start a second shift.
    if (m_busy)
        co_return;
    const AppLocalizations l = AppLocalizations::of(this);
    const std::optional<std::int64_t> amount = typedMoney(m_cash->text());
    // Zero is accepted, for a drawer that starts empty; text that gives no amount and negative
    // amounts are refused before anything is recorded.
    if (!amount || *amount < 0) {
        m_error->setText(l.amountInvalid());
        co_return;
    }
    // The screen may be gone after either co_await. The providers are held by a local reference,
    // so the steps after the waits do not go through `this`.
    QPointer<OpenShiftScreen> self(this);
    Providers& providers = m_providers;
    m_busy = true;
    m_open->setEnabled(false);
    m_error->setText(std::nullopt);
    try {
        const auto& session = providers.read(staffSessionProvider);
        if (!session)
            throw std::logic_error("no staff session"); // the gate shows this screen only with one
        // Copied before the first wait, because the session behind the reference may change or end
        // meanwhile.
        const std::string staffId = session->userId;
        const auto services = co_await awaitData(providers, posServicesProvider);
        co_await services->records().startShift(*amount, staffId);
        // Reached only once the shift is recorded; if startShift throws, the previous Z report
        // stays on the card.
        providers.notifier(lastClosedShiftProvider).setState(std::nullopt);
        providers.read(routerProvider)->go(QStringLiteral("/sell"));
        // Not awaited: the new shift reaches the server soon, the till opens now.
        requestSync(providers);
    } catch (...) {
        // Read through the member at this point, so the message goes to the current card's error
        // text even if a rebuild replaced the one from before the wait.
        if (self)
            m_error->setText(errorMessage(l, std::current_exception()));
    }
    if (!self)
        co_return;
    // Runs after success and failure alike, so after a failed attempt the cashier can try again
    // with the amount still in the field.
    m_busy = false;
    if (m_open)
        m_open->setEnabled(true);
}

} // namespace pos::app
