// The list of the locations' online stores.
#include "pos_app/screens/back_office/online/online_store_settings_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/back_office/online/store_form.h"
#include "pos_app/screens/till/till_dialog.h"

#include <QPointer>
#include <QToolButton>

namespace pos::app {
namespace {

std::vector<QString> storeState(const AppLocalizations& l, const Json& store)
{
    if (!store.is_object())
        return {l.osNotSetUp()};
    const Json url = store.value("url", Json());
    const QString where = serverText(url.is_null() ? store.value("slug", Json()) : url);
    return {store.value("is_published", Json()) == true ? l.osPublished() : l.osHidden(), where};
}

} // namespace

OnlineStoreSettingsScreen::OnlineStoreSettingsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("online-settings"));
    const AppLocalizations l = AppLocalizations::of(this);
    auto* loader = new ManagerLoader<std::vector<Json>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<Json>>> {
            co_return rowsOf(co_await api.getJson(QStringLiteral("online-stores")));
        },
        [this](const std::vector<Json>& rows, std::function<void()>) {
            return storesView(AppLocalizations::of(this), rows,
                              [this](const Json& row) { startRoad(this, m_providers, edit(row)); });
        });
    m_loader = loader;
    fillWithPage(this,
                 {.title = l.osSettings(),
                  .actions = {reloadButton(loader)},
                  .children = {static_cast<QWidget*>(loader)},
                  .maxWidth = 760});
}

QWidget* OnlineStoreSettingsScreen::storesView(const AppLocalizations& l,
                                               const std::vector<Json>& rows,
                                               const std::function<void(const Json&)>& edit)
{
    auto* list = new RowList(QStringLiteral("online-stores"));
    std::vector<RowEntry> entries;
    for (const Json& row : rows) {
        const Json location = objectIn(row, "location");
        const QString name = serverText(location.value("name", Json()));
        entries.push_back({.key = QStringLiteral("store-") + name,
                           .title = name,
                           .subtitle = storeState(l, row.value("store", Json())),
                           .onTap = [edit, row] { edit(row); }});
    }
    list->setRows(entries, {});
    return list;
}

QCoro::Task<> OnlineStoreSettingsScreen::edit(Json row)
{
    const QPointer<OnlineStoreSettingsScreen> self(this);
    const auto saved = co_await pushForResult<bool>(
        this, new StoreForm(m_providers, objectIn(row, "location"), objectIn(row, "store")));
    if (saved.value_or(false) && self)
        m_loader->reload();
}

} // namespace pos::app
