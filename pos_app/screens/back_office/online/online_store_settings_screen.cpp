// The list of the locations' online stores.
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/back_office/online/store_form.h"
#include "pos_app/state/started_task.h"

#include <QPointer>
#include <QToolButton>

namespace pos::app {
namespace {

// Lists the locations with the state of their online stores and opens a store's form on a tap. The
// loader fetches the rows, storesView() turns them into list entries, and a tapped row starts
// edit() as a task. That task waits for the form's result and reloads the list after a save, so
// the list shows what the server holds and not what was typed.
std::vector<QString> storeState(const AppLocalizations& l, const std::optional<OnlineStore>& store)
{
    if (!store)
        return {l.osNotSetUp()};
    // The full URL wins over the slug: a store with the slug "harbour" and an empty URL shows
    // "harbour".
    const QString where = QString::fromStdString(store->url.empty() ? store->slug : store->url);
    return {store->published ? l.osPublished() : l.osHidden(), where};
}

} // namespace

OnlineStoreSettingsScreen::OnlineStoreSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("online-settings"));
    const AppLocalizations l = AppLocalizations::of(this);
    using Rows = AllPages<OnlineStoreRow>;
    auto* loader = new ManagerLoader<Rows>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Rows>> {
            co_return co_await online_api::stores(api);
        },
        [this](const Rows& rows, std::function<void()>) {
            QWidget* list = storesView(
                AppLocalizations::of(this), rows.items,
                [this](const OnlineStoreRow& row) { startTask(this, m_providers, edit(row)); });
            // The answer may hold a part of the locations; the wrapper gets the whole answer, not
            // just its items, to be able to say so.
            return withCutShortNote(list, rows);
        });
    m_loader = loader;
    fillWithPage(this,
                 {.title = l.osSettings(),
                  .actions = {reloadButton(loader)},
                  .children = {static_cast<QWidget*>(loader)},
                  .maxWidth = 760});
}

QWidget*
OnlineStoreSettingsScreen::storesView(const AppLocalizations& l,
                                      const std::vector<OnlineStoreRow>& rows,
                                      const std::function<void(const OnlineStoreRow&)>& edit)
{
    auto* list = new RowList(QStringLiteral("online-stores"));
    std::vector<RowEntry> entries;
    for (const OnlineStoreRow& row : rows) {
        const QString name = QString::fromStdString(row.locationName);
        // The handler keeps its own copies of the callback and the row, since both are references
        // that may be gone by the time of the tap.
        entries.push_back({.key = QStringLiteral("store-") + name,
                           .title = name,
                           .subtitle = storeState(l, row.store),
                           .onTap = [edit, row] { edit(row); }});
    }
    list->setRows(entries, {});
    return list;
}

// Takes the row by value so that the coroutine owns it while it is suspended; a reference could
// dangle before the form is closed.
QCoro::Task<> OnlineStoreSettingsScreen::edit(OnlineStoreRow row)
{
    const QPointer<OnlineStoreSettingsScreen> self(this);
    // The result is empty when the form closes without one, which counts as not saved. The screen
    // itself may be destroyed during the wait, so `self` is tested before m_loader is touched.
    const auto saved = co_await pushForResult<bool>(this, new StoreForm(m_providers, row));
    if (saved.value_or(false) && self)
        m_loader->reload();
}

} // namespace pos::app
