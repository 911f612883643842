// The counts list and the start of a count.
#include "pos_app/screens/back_office/stock/stock_counts_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_dialogs.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/open_over_list.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/paged_row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/screens/back_office/stock/start_count_dialog.h"
#include "pos_app/screens/back_office/stock/stock_count_screen.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/ui/glyphs.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace pos::app {
namespace {

const ApiTexts countsQuery{{QStringLiteral("per_page"), QStringLiteral("100")}};

// A count still being counted at the place, among the latest the server lists; a count row
// names its place by id where the server sends it, else by name.
QCoro::Task<std::optional<Json>> openCountAt(const ManagerApi& api, Place place)
{
    const JsonPage counts = co_await readPage(api, QStringLiteral("stock-counts"), countsQuery);
    for (const Json& count : counts.items) {
        const Json& locationId = memberOf(count, "location_id");
        const bool here = locationId.is_string()
            ? locationId.get<std::string>() == place.id
            : serverText(memberOf(count, "location")) == QString::fromStdString(place.name);
        if (here && serverText(memberOf(count, "status")) == QLatin1String("counting"))
            co_return count;
    }
    co_return std::nullopt;
}

} // namespace

StockCountsScreen::StockCountsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("stock-counts"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.invCounts()).body;
    m_loader = new ManagerLoader<JsonPage>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<JsonPage>> {
            co_return co_await readPage(api, QStringLiteral("stock-counts"), countsQuery);
        },
        [this](const JsonPage& first, std::function<void()>) { return countsList(first); });
    body->addWidget(m_loader, 1);
    m_new = wideFloatingButton(this, glyphIcon(Glyph::checklist), l.invStartCount(),
                               QStringLiteral("count-new"), [this] { startDetached(start()); });
    m_write = new ScreenWrite(
        this, providers, [this] { return QList<QWidget*>{m_new}; }, m_loader);
}

QWidget* StockCountsScreen::countsList(const JsonPage& first)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* list = new PagedRowList(
        m_providers, QStringLiteral("counts"), QStringLiteral("stock-counts"), countsQuery, first,
        [this, l](const Json& count) {
            const std::string id = serverText(memberOf(count, "id")).toStdString();
            return RowEntry{.key = QStringLiteral("count-row-") + QString::fromStdString(id),
                            .title =
                                RowList::joinedSubtitle({serverText(memberOf(count, "number")),
                                                         serverText(memberOf(count, "location"))}),
                            .subtitle = {countStatusName(l, serverText(memberOf(count, "status")))},
                            .trailing = serverText(memberOf(count, "items_count")),
                            .onTap = [this, id] { open(id); }};
        },
        l.invNoCounts());
    list->setContentsMargins(16, 0, 16, 0);
    return scrolledBody(list, unpadded());
}

QCoro::Task<> StockCountsScreen::start()
{
    const QPointer<StockCountsScreen> self(this);
    const auto location = std::make_shared<std::string>();
    const auto started = std::make_shared<std::string>();
    const auto choose = [self = QPointer(this), location, started]() -> QCoro::Task<bool> {
        Providers& providers = self->m_providers;
        const auto api = co_await awaitData(providers, managerApiProvider);
        const std::vector<Place> places = co_await api->places();
        if (!self)
            co_return false;
        const std::optional<QString> chosen = co_await (new StartCountDialog(self, places))->run();
        if (!chosen || !self)
            co_return false;
        *location = chosen->toStdString();
        const auto place = std::ranges::find(places, *location, &Place::id);
        if (place == places.end())
            co_return true;
        const std::optional<Json> open = co_await openCountAt(*api, *place);
        if (!open || !self)
            co_return static_cast<bool>(self);
        // Two counts of one place would each set its stock: the one still open is offered.
        const AppLocalizations l = AppLocalizations::of(self);
        const std::optional<QString> next = co_await chooseOne(
            self,
            l.invCountStillOpen({.number = serverText(memberOf(*open, "number")),
                                 .location = QString::fromStdString(place->name)}),
            {{QStringLiteral("open"), l.invOpenCount()},
             {QStringLiteral("new"), l.invStartAnotherCount()}});
        if (next == QLatin1String("open"))
            *started = serverText(memberOf(*open, "id")).toStdString();
        co_return next == QLatin1String("new");
    };
    const bool made = co_await m_write->run(
        {.call = [location, started](const ManagerApi& api) -> QCoro::Task<> {
             const Json answer = co_await api.postJson(QStringLiteral("stock-counts"),
                                                       Json{{"location_id", *location}});
             *started = serverText(memberOf(dataObjectOf(answer), "id")).toStdString();
         },
         .first = choose,
         .reloadOnSuccess = false});
    // Started here, or the open one chosen instead.
    if ((made || !started->empty()) && self)
        open(*started);
}

void StockCountsScreen::open(const std::string& id)
{
    openOverList(m_loader, new StockCountScreen(m_providers, id));
}

} // namespace pos::app
