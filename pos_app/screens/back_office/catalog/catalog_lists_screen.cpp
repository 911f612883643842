// The four lists in tabs, each through its own loader.
#include "pos_app/screens/back_office/catalog/catalog_lists_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// The default ListLoad. It is no coroutine itself: it hands on the task that
// catalogue_api::entries returns.
QCoro::Task<AllPages<CatalogueEntry>> allPages(const ManagerApi& api, CatalogueList list)
{
    return catalogue_api::entries(api, list);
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
    // The tabs are added in the order of allCatalogueLists, while placesShown and loadAll find a
    // page by the list's enum value. That order and the enum values must therefore agree, or a
    // list would load into another list's tab.
    for (const CatalogueList list : allCatalogueLists)
        m_tabs->addTab(tabPage(listName(list)), listTitle(list, l));
    framePage(this, l.catLists()).body->addWidget(m_tabs, 1);
    // Every entry of every tab is held while one write runs: a write reloads all four lists.
    m_write = new ScreenWrite(this, providers, [this] {
        // Where the person is, taken before the hold moves the focus off the pressed row.
        m_placesAtPress = placesShown();
        // Kept as an object name and not as a pointer, because the reload replaces the pressed
        // control. focusAgain looks the name up among the new ones.
        m_focusAtPress =
            QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        QList<QWidget*> held;
        // The tab pages are held, not the loaders in them: loadAll replaces the loaders but leaves
        // the pages, so the lists that arrive during a write are held too.
        for (int tab = 0; tab < m_tabs->count(); ++tab)
            held.append(m_tabs->widget(tab));
        return held;
    });
    // The loader is looked up after loadAll, so the write gets the new one and not the one just
    // taken off the page.
    m_write->setStartOver([this]() -> ManagerLoaderBase* {
        loadAll();
        return shownLoader();
    });
    // Comes last, when the pages and m_write exist: the rows built from the loaded entries start
    // their writes through m_write.
    loadAll();
}

// Looks only at the page's direct children. loadAll takes the old loader off its parent before it
// adds the next, so there is at most one to find; null means the tab has none yet.
ManagerLoaderBase* CatalogListsScreen::shownLoader() const
{
    QWidget* page = m_tabs->currentWidget();
    return page ? page->findChild<ManagerLoaderBase*>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

// Gives one place for each list, none where a tab has no loader, as on the first load. The entries
// are pushed in the order of allCatalogueLists and loadAll reads them by enum value.
std::vector<std::optional<KeptPlace>> CatalogListsScreen::placesShown() const
{
    std::vector<std::optional<KeptPlace>> places;
    for (const CatalogueList list : allCatalogueLists) {
        QWidget* page = m_tabs->widget(static_cast<int>(list));
        auto* shown = page->findChild<ManagerLoaderBase*>(QString(), Qt::FindDirectChildrenOnly);
        places.push_back(shown ? shown->placeShown() : std::nullopt);
    }
    return places;
}

void CatalogListsScreen::loadAll()
{
    ++m_reloadKey;
    // Takes the places noted at the press and empties the member, so they serve one reload only.
    // With none noted, as on the first load, the places are read from the lists now shown.
    std::vector<std::optional<KeptPlace>> places = std::exchange(m_placesAtPress, {});
    if (places.empty())
        places = placesShown();
    for (const CatalogueList list : allCatalogueLists) {
        QWidget* page = m_tabs->widget(static_cast<int>(list));
        QLayout* layout = page->layout();
        std::optional<KeptPlace>& place = places[static_cast<std::size_t>(list)];
        while (QLayoutItem* item = layout->takeAt(0)) {
            // Out of the screen now, deleted later: the old list may hold the button whose write
            // asked for this reload.
            if (QWidget* old = item->widget()) {
                // Taking the parent away at once also keeps findChild from returning the old
                // loader during the time until deleteLater takes effect.
                old->setParent(nullptr);
                old->deleteLater();
            }
            // takeAt hands over the layout item, which has to be deleted here. Deleting it does
            // not delete the widget it held.
            delete item;
        }
        // The load callback holds its own copies of m_load and the list and does not reach back
        // into the screen. Only the callback that builds the view uses it.
        auto* loader = new ManagerLoader<AllPages<CatalogueEntry>>(
            m_providers,
            [load = m_load,
             list](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<CatalogueEntry>>> {
                co_return co_await load(api, list);
            },
            [this, list](const AllPages<CatalogueEntry>& entries, std::function<void()>) {
                return listView(list, entries);
            });
        // The key was raised before this, so the first load names its loaders with "-1", the next
        // with "-2".
        loader->setObjectName(listName(list) + QStringLiteral("-%1").arg(m_reloadKey));
        if (place)
            loader->keepPlace(std::move(*place));
        layout->addWidget(loader);
    }
}

void CatalogListsScreen::focusAgain()
{
    // The lists came back while still held, so they could not take the focus back themselves.
    QWidget* page = m_tabs->currentWidget();
    QWidget* focus = QApplication::focusWidget();
    // Leaves the focus alone when no named control had it at the press, when it is now in another
    // window such as a dialog, or when it already stands inside the shown page.
    if (m_focusAtPress.isEmpty() || !page || (focus && focus->window() != window()) ||
        (focus && page->isAncestorOf(focus)))
        return;
    // When no control of that name is in the new list, or it is disabled, the focus stays where it
    // is.
    if (QWidget* again = page->findChild<QWidget*>(m_focusAtPress); again && again->isEnabled())
        again->setFocus(Qt::OtherFocusReason);
}

QWidget* CatalogListsScreen::listView(CatalogueList list, const AllPages<CatalogueEntry>& entries)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const QString name = listName(list);
    auto* shown = new RowList(name + QStringLiteral("-rows"));
    // The row for adding stands first and does not depend on the entries, so an empty list still
    // offers it.
    std::vector<RowEntry> rows{{
        .key = QStringLiteral("add-") + name,
        .title = l.catAddTo(listTitle(list, l)),
        .leading = appIcon(Icon::plus),
        .onTap = [this, list] { startTask(this, m_providers, edit(list, std::nullopt)); },
        .chevron = false,
    }};
    for (const CatalogueEntry& entry : entries.items) {
        const QString id = QString::fromStdString(entry.id);
        // The actions hold copies of the entry, so a later press does not depend on the entries
        // passed in here. The keys are built from the list and the entry's id, so they come out
        // the same after a reload, which focusAgain relies on.
        rows.push_back({
            .key = QStringLiteral("%1-row-%2").arg(name, id),
            .title = QString::fromStdString(entry.name),
            .subtitle = {listSubtitle(list, entry)},
            .actions =
                {{QStringLiteral("%1-edit-%2").arg(name, id), appIcon(Icon::edit), l.catEdit(),
                  [this, list, entry] { startTask(this, m_providers, edit(list, entry)); }},
                 {QStringLiteral("%1-delete-%2").arg(name, id), appIcon(Icon::bin), l.catDelete(),
                  [this, list, entry] { startTask(this, m_providers, remove(list, entry)); }}},
        });
    }
    shown->setRows(rows, {});
    return scrolledBody(withCutShortNote(shown, entries), unpadded());
}

QCoro::Task<> CatalogListsScreen::edit(CatalogueList list, std::optional<CatalogueEntry> entry)
{
    // The form is asked while the write holds the lists: no other write's reload can take the
    // pressed row away meanwhile.
    auto typed = std::make_shared<catalogue_api::EntryFields>();
    // The screen can be destroyed while the form or the request is awaited. The pointer then turns
    // null, and it is checked before the screen is used again.
    const QPointer<CatalogListsScreen> self(this);
    co_await m_write->run({
        .call = [list, entry, typed](const ManagerApi& api) -> QCoro::Task<> {
            // What was typed is read through the shared pointer when the call runs, after `first`
            // has filled it. Capturing the fields by value would send the empty ones from before
            // the form was answered.
            if (entry)
                co_await catalogue_api::editEntry(api, list, entry->id, *typed);
            else
                co_await catalogue_api::addEntry(api, list, *typed);
        },
        .first = [self, list, entry, typed]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            const auto answer =
                co_await askForm(self, listTitle(list, l), listForm(list, l, entry));
            // A dismissed form, or a screen that went while it was open, answers false and leaves
            // the typed fields unfilled.
            if (!answer || !self)
                co_return false;
            *typed = listFieldsOf(answer->texts);
            co_return true;
        },
    });
    if (self)
        focusAgain();
}

// Works as edit does, with a confirmation in place of the form. The call needs only the id; the
// name serves the question.
QCoro::Task<> CatalogListsScreen::remove(CatalogueList list, CatalogueEntry entry)
{
    const QPointer<CatalogListsScreen> self(this);
    co_await m_write->run({
        .call = [list, id = entry.id](const ManagerApi& api) -> QCoro::Task<> {
            co_await catalogue_api::deleteEntry(api, list, id);
        },
        .first = [self, name = QString::fromStdString(entry.name)]() -> QCoro::Task<bool> {
            const AppLocalizations l = AppLocalizations::of(self);
            // The screen is checked after the answer is awaited: a yes given to a screen that has
            // gone meanwhile counts as no.
            co_return co_await confirmDialog(self, l.catDeleteNamed(nameIsolated(name)),
                                             {l.catDelete(), l.confirmKeep()}) &&
                self;
        },
    });
    if (self)
        focusAgain();
}

} // namespace pos::app
