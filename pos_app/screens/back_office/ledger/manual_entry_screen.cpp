// The manual journal entry: its form over the loaded accounts, posted in one write; a posted
// entry closes the screen with true so the journals load again.
#include "pos_app/screens/back_office/ledger/manual_entry_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/manual_entry_form.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/focus_when_shown.h"

#include <QVBoxLayout>

namespace pos::app {

ManualEntryScreen::ManualEntryScreen(Providers& providers, QWidget* parent)
    : LedgerPage(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("manual-entry-screen"));
    m_draft.date = isoDate(localToday(providers));
    m_loader = new ManagerLoader<std::vector<LedgerAccount>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<LedgerAccount>>> {
            co_return co_await ledger_api::accounts(api);
        },
        [this](const std::vector<LedgerAccount>& accounts, std::function<void()>) {
            m_form = new ManualEntryForm(AppLocalizations::of(this), accounts, m_draft,
                                         [this] { startTask(this, m_providers, post()); });
            focusWhenShown(m_form);
            return scrolledBody(m_form);
        });
    body()->addWidget(m_loader);
    // The whole form is held while an entry posts. Without a reload: a lost answer leaves the
    // form as typed, and the same entry pressed again posts under its first key; a corrected one
    // refused because the first try was posted keeps the form too, and offers the journal, read
    // anew (as to those who may post an entry, who may reverse one).
    m_write = new ScreenWrite(this, providers, [this] { return QList<QWidget*>{m_form.data()}; });
    m_write->setRecordedShownBy([this] { return new JournalsScreen(m_providers, true); });
    retranslate();
}

void ManualEntryScreen::retranslate()
{
    setTitle(AppLocalizations::of(this).accNewEntry());
}

QCoro::Task<> ManualEntryScreen::post()
{
    const bool posted = co_await m_write->run(
        {.call = [entry = entryOf(m_draft)](const ManagerApi& api) -> QCoro::Task<> {
            co_await ledger_api::postEntry(api, entry);
        }});
    if (posted)
        closeWithResult(this, true);
}

} // namespace pos::app
