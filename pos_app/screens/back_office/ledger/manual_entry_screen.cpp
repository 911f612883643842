// The manual journal entry.
#include "pos_app/screens/back_office/ledger/manual_entry_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/manual_entry_form.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/providers.h"
#include "pos_app/ui/focus_when_shown.h"

#include <nlohmann/json.hpp>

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
            co_return co_await loadAccounts(api);
        },
        [this](const std::vector<LedgerAccount>& accounts, std::function<void()>) {
            m_form = new ManualEntryForm(AppLocalizations::of(this), accounts, m_draft,
                                         [this] { startDetached(post()); });
            m_form->setPosting(m_posting);
            focusWhenShown(m_form);
            return scrolledBody(m_form);
        });
    body()->addWidget(m_loader);
    retranslate();
}

void ManualEntryScreen::retranslate()
{
    setTitle(AppLocalizations::of(this).accNewEntry());
}

QCoro::Task<> ManualEntryScreen::post()
{
    if (m_posting)
        co_return;
    const QPointer<ManualEntryScreen> self(this);
    m_posting = true;
    if (m_form)
        m_form->setPosting(true);
    const bool posted = co_await runCall(
        this, m_providers, [body = postBody(m_draft)](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.postJson(QStringLiteral("accounting/journals"), body);
        });
    if (!self)
        co_return;
    if (posted) {
        closeWithResult(this, true);
        co_return;
    }
    m_posting = false;
    if (m_form)
        m_form->setPosting(false);
}

} // namespace pos::app
