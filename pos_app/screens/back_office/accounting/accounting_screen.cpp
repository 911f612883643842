// The accounting home: loads the overview, shows the books-off or books-on view, switches the
// books on for whoever may manage them and opens each accounting screen as a page.
#include "pos_app/screens/back_office/accounting/accounting_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/accounting/accounting_home_views.h"
#include "pos_app/screens/back_office/accounting/expenses_screen.h"
#include "pos_app/screens/back_office/accounting/financial_reports_screen.h"
#include "pos_app/screens/back_office/kit/held_buttons.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/ledger/accounts_screen.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/ledger/periods_screen.h"
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/first_field.h"
#include "pos_app/ui/focus_when_shown.h"
#include "pos_app/ui/themed_text.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace pos::app {

// The screen's loader fetches the overview and builds the matching view from it, again on each
// reload. Starting the books runs through the screen's write: the dialog asks, the server call
// follows, and the reload then brings up the books-on view. `m_startedHere` carries that success
// to the next build, which moves the focus into the new view. Pages opened from a tile are given a
// callback that reloads the balances.
StartAccountingDialog::StartAccountingDialog(QWidget* owner)
    : ResultDialog(owner, AppLocalizations::of(owner).accStartTitle(), 420)
{
    const AppLocalizations l = AppLocalizations::of(owner);
    auto* help = new ThemedText(l.accStartHelp(), TextRole::bodyMedium,
                                ColorRef::role(&ColorScheme::onSurface));
    help->setObjectName(QStringLiteral("accounting-start-question"));
    help->setMaxLines(0); // the whole of what switching on means, never cut short
    content()->addWidget(help);
    addAction(l.cancel(), "accounting-start-cancel", false, [this] { reject(); });
    // Only this button finishes with true; the cancel button rejects, and start() reads a missing
    // result as a no.
    addAction(l.accStartTitle(), "accounting-start-confirm", true, [this] {
        finish(true);
    })->setFocus();
}

// The loader comes first, because the reload button in the frame and the write both take it.
AccountingScreen::AccountingScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("accounting-screen"));
    auto* loader = new ManagerLoader<AccountingOverview>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AccountingOverview>> {
            // The value is wrapped in the optional the loader expects; it is never empty here, as
            // a failure leaves as an exception.
            co_return co_await loadAccountingOverview(api);
        },
        [this](const AccountingOverview& overview, std::function<void()>) -> QWidget* {
            const AppLocalizations l = AppLocalizations::of(this);
            if (!overview.started())
                return accountingOffView(
                    l, overview, [this](QWidget*) { startTask(this, m_providers, start()); });
            // Copied out of the overview, because a tile can be clicked long after this builder
            // and its reference are done.
            const bool canManage = overview.canManage();
            QWidget* view = accountingOnView(l, overview, [this, canManage](const QString& key) {
                // What the pushed screen wrote (an expense, an entry) moves the balances here.
                push(this, screenOf(key, canManage), [loader = QPointer(m_loader)] {
                    // The loader may be destroyed while the opened page is still there, so it is
                    // held by a QPointer and tested first.
                    if (loader)
                        loader->reload();
                });
            });
            // Reads and clears the flag in one step, so only the first books-on view after a start
            // made here takes the focus. Later reloads build the view without moving it.
            if (std::exchange(m_startedHere, false))
                if (QWidget* first = firstFocusable(view))
                    focusWhenShown(view, first);
            return view;
        });
    // The click handlers above reach the loader through this member, so it must be set before a
    // click can arrive.
    m_loader = loader;
    QVBoxLayout* body =
        framePage(this, AppLocalizations::of(this).accTitle(), {reloadButton(loader)}).body;
    body->addWidget(loader, 1);
    // The buttons are looked up on each call and not stored, because a reload replaces the view
    // they belong to.
    m_write = new ScreenWrite(
        this, providers, [this] { return buttonsIn(m_loader); }, loader);
}

// Gives the write its parts: `first` asks the user, `call` switches the books on at the server,
// and `succeeded` leaves the mark for the next build.
QCoro::Task<> AccountingScreen::start()
{
    co_await m_write->run({.call = [](const ManagerApi& api) -> QCoro::Task<> {
                               co_await accounting_api::start(api);
                           },
                           .first = [this]() -> QCoro::Task<bool> {
                               const auto confirmed =
                                   co_await (new StartAccountingDialog(this))->run();
                               // A dialog closed without an answer has no value and counts as a
                               // refusal.
                               co_return confirmed.value_or(false);
                           },
                           // Before the reload: the books' home takes the focus when it shows.
                           .succeeded = [this] { m_startedHere = true; }});
}

// Makes a new screen for a tile's key on each call. Journals, accounts and periods are told
// whether the user may manage the books; reconciliation is not, as its tile is offered to managers
// only.
QWidget* AccountingScreen::screenOf(const QString& tileKey, bool canManage)
{
    if (tileKey == QLatin1String("accounting-reports"))
        return new FinancialReportsScreen(m_providers);
    if (tileKey == QLatin1String("accounting-journals"))
        return new JournalsScreen(m_providers, canManage);
    if (tileKey == QLatin1String("accounting-accounts"))
        return new AccountsScreen(m_providers, canManage);
    if (tileKey == QLatin1String("accounting-expenses"))
        return new ExpensesScreen(m_providers);
    if (tileKey == QLatin1String("accounting-reconcile"))
        return new ReconciliationsScreen(m_providers);
    if (tileKey == QLatin1String("accounting-periods"))
        return new PeriodsScreen(m_providers, canManage);
    // "accounting-customers" has no branch of its own and arrives here, as would any key not
    // compared above.
    return makeModuleScreen(m_providers, QStringLiteral("customers"));
}

} // namespace pos::app
