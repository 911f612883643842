// The four lists in tabs, each through its own loader.
#include "pos_app/screens/back_office/catalog/catalog_lists_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/ui/glyphs.h"

#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

QCoro::Task<std::vector<Json>> allPages(const ManagerApi& api, CatalogList list)
{
    return api.getAllJson(listName(list));
}

QString idOf(const Json& row)
{
    return row.contains("id") ? serverText(row.at("id")) : QString();
}

QString nameOf(const Json& row)
{
    return row.contains("name") ? serverText(row.at("name")) : QString();
}

// The tab's page: one loader at a time, replaced when the reload key changes.
QWidget* tabPage(const QString& key)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab-") + key);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return page;
}

} // namespace

CatalogListsScreen::CatalogListsScreen(Providers& providers, QWidget* parent)
    : CatalogListsScreen(providers, allPages, parent)
{
}

CatalogListsScreen::CatalogListsScreen(Providers& providers, ListLoad load, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_load(std::move(load)), m_tabs(new QTabWidget)
{
    const AppLocalizations l = AppLocalizations::of(this);
    setObjectName(QStringLiteral("catalog-lists"));
    m_tabs->tabBar()->setUsesScrollButtons(true);
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->setDocumentMode(true);
    for (const CatalogList list : allCatalogLists)
        m_tabs->addTab(tabPage(listName(list)), listTitle(list, l));
    framePage(this, l.catLists()).body->addWidget(m_tabs, 1);
    loadAll();
}

void CatalogListsScreen::loadAll()
{
    ++m_reloadKey;
    for (const CatalogList list : allCatalogLists) {
        QWidget* page = m_tabs->widget(static_cast<int>(list));
        QLayout* layout = page->layout();
        auto* earlier = page->findChild<ManagerLoaderBase*>(QString(), Qt::FindDirectChildrenOnly);
        std::optional<KeptPlace> place;
        if (earlier)
            place = earlier->placeShown();
        while (QLayoutItem* item = layout->takeAt(0)) {
            // Out of the screen now, deleted later: the old list may hold the button whose write
            // asked for this reload.
            if (QWidget* old = item->widget()) {
                old->setParent(nullptr);
                old->deleteLater();
            }
            delete item;
        }
        auto* loader = new ManagerLoader<std::vector<Json>>(
            m_providers,
            [load = m_load,
             list](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<Json>>> {
                co_return co_await load(api, list);
            },
            [this, list](const std::vector<Json>& rows, std::function<void()>) {
                return listView(list, rows);
            });
        loader->setObjectName(listName(list) + QStringLiteral("-%1").arg(m_reloadKey));
        if (place)
            loader->keepPlace(std::move(*place));
        layout->addWidget(loader);
    }
}

QWidget* CatalogListsScreen::listView(CatalogList list, const std::vector<Json>& rows)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString name = listName(list);
    auto* shown = new RowList(name + QStringLiteral("-rows"));
    const auto control = [shown](const QString& key) { return shown->findChild<QWidget*>(key); };
    std::vector<RowEntry> entries{{
        .key = QStringLiteral("add-") + name,
        .title = l.catAddTo(listTitle(list, l)),
        .leading = tillIcon(TillGlyph::plus),
        .onTap =
            [this, list, name, control] {
                startDetached(edit(list, std::nullopt, control(QStringLiteral("add-") + name)));
            },
        .chevron = false,
    }};
    for (const Json& row : rows) {
        const QString id = idOf(row);
        const QString editKey = QStringLiteral("%1-edit-%2").arg(name, id);
        const QString deleteKey = QStringLiteral("%1-delete-%2").arg(name, id);
        entries.push_back({
            .key = QStringLiteral("%1-row-%2").arg(name, id),
            .title = nameOf(row),
            .subtitle = {listSubtitle(list, row)},
            .actions = {{editKey, glyphIcon(Glyph::edit), l.catEdit(),
                         [this, list, row, editKey, control] {
                             startDetached(edit(list, row, control(editKey)));
                         }},
                        {deleteKey, glyphIcon(Glyph::bin), l.catDelete(),
                         [this, list, row, deleteKey, control] {
                             startDetached(remove(list, row, control(deleteKey)));
                         }}},
        });
    }
    shown->setRows(entries, {});
    return scrolledBody(shown, unpadded());
}

QCoro::Task<> CatalogListsScreen::edit(CatalogList list, std::optional<Json> row,
                                       QPointer<QWidget> trigger)
{
    const QPointer<CatalogListsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    const auto values = co_await formDialog(this, listTitle(list, l), listFields(list, l, row));
    if (!values || !self)
        co_return;
    const QString name = listName(list);
    const Json body = listBody(list, *values);
    const std::optional<std::string> id =
        row ? std::optional(idOf(*row).toStdString()) : std::nullopt;
    const bool saved = co_await runCall(
        this, m_providers,
        [name, body, id](const ManagerApi& api) -> QCoro::Task<> {
            if (id)
                co_await api.patchJson(ManagerApi::resourcePath(name + u'/', *id), body);
            else
                co_await api.postJson(name, body);
        },
        {}, trigger);
    if (saved && self)
        loadAll();
}

QCoro::Task<> CatalogListsScreen::remove(CatalogList list, Json row, QPointer<QWidget> trigger)
{
    const QPointer<CatalogListsScreen> self(this);
    const AppLocalizations l = AppLocalizations::of(this);
    if (!co_await confirmDialog(this, l.catDeleteNamed(nameIsolated(nameOf(row))),
                                {l.catDelete(), l.confirmKeep()}) ||
        !self)
        co_return;
    const QString name = listName(list);
    const std::string id = idOf(row).toStdString();
    const bool deleted = co_await runCall(
        this, m_providers,
        [name, id](const ManagerApi& api) -> QCoro::Task<> {
            co_await api.deleteJson(ManagerApi::resourcePath(name + u'/', id));
        },
        {}, trigger);
    if (deleted && self)
        loadAll();
}

} // namespace pos::app
