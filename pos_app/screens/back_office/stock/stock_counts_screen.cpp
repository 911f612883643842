// The counts list and the start of a count.
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/open_over_list.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/stock/start_count_dialog.h"
#include "pos_app/screens/back_office/stock/stock_count_screen.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/started_task.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pos::app {
namespace {

// A count still being counted at the place, among the latest the server lists.
QCoro::Task<std::optional<StockCountRow>> openCountAt(const ManagerApi& api, Place place)
{
    // Only page 1 is read. A row matches when it carries the place's name and is still being
    // counted; counts in another status are passed over, and the first match in the server's order
    // is the one answered.
    const ResultPage<StockCountRow> counts = co_await stock_api::counts(api, 1);
    for (const StockCountRow& count : counts.items)
        if (count.location == place.name && count.status.status == CountStatus::counting)
            co_return count;
    co_return std::nullopt;
}

} // namespace

// The loader shows the first page of counts and the floating button begins a new one. The write
// holds only the button, so the list can still be used while a count is being started. It asks for
// the button through a function and is handed the loader, which must exist by then.
StockCountsScreen::StockCountsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("stock-counts"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.invCounts()).body;
    m_loader = new ManagerLoader<ResultPage<StockCountRow>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<ResultPage<StockCountRow>>> {
            co_return co_await stock_api::counts(api);
        },
        [this](const ResultPage<StockCountRow>& first, std::function<void()>) {
            return countsList(first);
        });
    body->addWidget(m_loader, 1);
    m_new = wideFloatingButton(this, appIcon(Icon::checklist), l.invStartCount(),
                               QStringLiteral("count-new"),
                               [this] { startTask(this, m_providers, start()); });
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_new}; }, m_loader);
}

// The first page is the one the loader has read; the list fetches further pages itself by their
// number. Each row copies the count's id for its tap, since the row's data need not last until
// then.
QWidget* StockCountsScreen::countsList(const ResultPage<StockCountRow>& first)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = pagedRowList<StockCountRow>(
        m_providers, QStringLiteral("counts"), first,
        [](const ManagerApi& api, int page) { return stock_api::counts(api, page); },
        [this, l](const StockCountRow& count) {
            return RowEntry{.key = QStringLiteral("count-row-") + QString::fromStdString(count.id),
                            .title =
                                RowList::joinedSubtitle({QString::fromStdString(count.number),
                                                         QString::fromStdString(count.location)}),
                            .subtitle = {countStatusName(l, count.status)},
                            .trailing = QString::fromStdString(count.itemsCount),
                            .onTap = [this, id = count.id] { open(id); }};
        },
        l.invNoCounts());
    list->setContentsMargins(16, 0, 16, 0);
    return scrolledBody(list, unpadded());
}

// `choose` runs first and ends in one of three ways: true, and a count is started at `location`;
// false with `started` filled, and that open count is shown instead; or false with `started`
// empty, and nothing happens. The two strings are shared because `choose` writes them and the call
// and the end of this method read them later.
QCoro::Task<> StockCountsScreen::start()
{
    const QPointer<StockCountsScreen> self(this);
    const auto location = std::make_shared<std::string>();
    const auto started = std::make_shared<std::string>();
    const auto choose = [self = QPointer(this), location, started]() -> QCoro::Task<bool> {
        Providers& providers = self->m_providers;
        const auto api = co_await awaitData(providers, managerApiProvider);
        const AllPages<Place> read = co_await settings_api::places(*api);
        // Checked again after each wait that comes before the screen is used, because the page can
        // be closed while the places load or a dialog is open.
        if (!self)
            co_return false;
        const std::optional<QString> chosen = co_await (new StartCountDialog(self, read))->run();
        const std::vector<Place>& places = read.items;
        // No location chosen ends the step here, with nothing started.
        if (!chosen || !self)
            co_return false;
        *location = chosen->toStdString();
        const auto place = std::ranges::find(places, *location, &Place::id);
        // The check for an open count needs the place's name. When the chosen id is not among the
        // places read, the check is skipped and the count is started by the id alone.
        if (place == places.end())
            co_return true;
        const std::optional<StockCountRow> open = co_await openCountAt(*api, *place);
        // With no open count the answer is true as long as the screen is there; once it has gone
        // the answer is false, and no count is started for a closed page.
        if (!open || !self)
            co_return static_cast<bool>(self);
        // Two counts of one place would each set its stock: the one still open is offered.
        const AppLocalizations l = AppLocalizations::of(self);
        const std::optional<QString> next = co_await chooseOne(
            self,
            l.invCountStillOpen({.number = QString::fromStdString(open->number),
                                 .location = QString::fromStdString(place->name)}),
            {{QStringLiteral("open"), l.invOpenCount()},
             {QStringLiteral("new"), l.invStartAnotherCount()}});
        // Choosing the open count leaves its id in `started` and then answers false below, so the
        // call that would start a second count does not run.
        if (next == QLatin1String("open"))
            *started = open->id;
        // A dialog closed without a choice equals neither key: this answers false, `started` stays
        // empty and no count is opened.
        co_return next == QLatin1String("new");
    };
    // On success `started` holds the id of the new count. The write does not reload the list, as
    // the count is opened over it straight away.
    const bool made =
        co_await m_write->run({.call = [location, started](const ManagerApi& api) -> QCoro::Task<> {
                                   *started = co_await stock_api::startCount(api, *location);
                               },
                               .first = choose,
                               .reloadOnSuccess = false});
    // Started here, or the open one chosen instead.
    if ((made || !started->empty()) && self)
        open(*started);
}

// Both a tapped row and the end of start come here, so a new count and an old one open in the same
// way, over the list's loader.
void StockCountsScreen::open(const std::string& id)
{
    openOverList(m_loader, new StockCountScreen(m_providers, id));
}

} // namespace pos::app
