// The stock levels: the locations, the filters over them and the levels of the filters.
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/filter_chip.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/paging.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/back_office/stock/places_loader.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/view_slot.h"
#include "pos_app/ui/flow_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

// The places are read first, and levelsView builds the filters and the levels from them. The
// refresh slot is made in the initialiser list because the page frame takes it now, while the
// button that goes into it needs the levels loader, which exists only after the places have come.
StockLevelsScreen::StockLevelsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_refresh(new ViewSlot)
{
    setObjectName(QStringLiteral("stock-levels"));
    QVBoxLayout* body =
        framePage(this, AppLocalizations::of(this).invStockLevels(), {m_refresh}).body;
    body->addWidget(
        placesLoader(providers,
                     [this](const AllPages<Place>& places) { return levelsView(places); }),
        1);
}

// The chosen filters live in m_locationId and m_belowZero, not in the controls. The controls start
// from those members, so a view built again keeps the filters that were set.
QWidget* StockLevelsScreen::levelsView(const AllPages<Place>& places)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* location = new ChoiceBox(QStringLiteral("levels-location"));
    location->setAccessibleName(l.opsLocation());
    // The first entry has an empty id, which stands for every location. The handler below turns
    // that empty id back into no location at all.
    std::vector<std::pair<QString, QString>> entries{{l.invAllLocations(), QString()}};
    for (const Place& place : places.items)
        entries.emplace_back(QString::fromStdString(place.name), QString::fromStdString(place.id));
    location->setEntries(entries, m_locationId.value_or(QString()));
    QPushButton* belowZero =
        filterChip(QStringLiteral("levels-below-zero"), l.invBelowZero(), m_belowZero);

    auto* levels = new ManagerLoader<Listed>(
        m_providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<Listed>> {
            // The filters are read from the screen each time a load runs, not when the loader is
            // made. A restart therefore picks up the latest choice, and a screen that has gone
            // gives no levels.
            if (!self)
                co_return std::nullopt;
            stock_api::LevelsQuery query{self->m_locationId
                                             ? std::optional(self->m_locationId->toStdString())
                                             : std::nullopt,
                                         self->m_belowZero};
            ResultPage<LevelAtPlace> page = co_await stock_api::levels(api, query);
            // The query travels with its page, so the pages after the first are asked for with the
            // same filters as the first.
            co_return Listed{std::move(query), std::move(page)};
        },
        [this, places](const Listed& listed, std::function<void()>) {
            return levelsList(listed, places);
        });
    // The button is tied to the levels loader, not to the loader of the places.
    m_refresh->showView(reloadButton(levels, this));

    // activated is sent for the user's choice only, so filling the entries above starts no load.
    // The connections belong to `levels` and end with it. In both handlers the member is set
    // before the restart, because the load reads it.
    connect(location, &QComboBox::activated, levels, [this, location, levels] {
        const QString id = location->currentId().value_or(QString());
        m_locationId = id.isEmpty() ? std::nullopt : std::optional(id);
        levels->restartAtTop();
    });
    connect(belowZero, &QPushButton::toggled, levels, [this, levels](bool on) {
        m_belowZero = on;
        levels->restartAtTop();
    });

    auto* filters = new QWidget;
    auto* flow = new FlowLayout(12, 8, false, filters);
    flow->setContentsMargins(16, 0, 16, 8);
    flow->addWidget(captioned(l.opsLocation(), withCutShortNote(location, places)));
    flow->addWidget(belowZero);
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filters);
    // The stretch gives the levels all the height the filters leave.
    layout->addWidget(levels, 1);
    return view;
}

// Draws the first page from `listed` and fetches the others with its query. The names of the
// places are copied into the row builder, which is needed again for each later page.
QWidget* StockLevelsScreen::levelsList(const Listed& listed, const AllPages<Place>& places)
{
    const PlaceNames placeNames(places, AppLocalizations::of(this));
    auto* list = pagedRowList<LevelAtPlace>(
        m_providers, QStringLiteral("levels"), listed.page,
        [query = listed.query](const ManagerApi& api, int page) {
            return stock_api::levels(api, query, page);
        },
        [placeNames](const LevelAtPlace& level) {
            const QString location = QString::fromStdString(level.locationId);
            // A variant can be listed once for each location, so the key needs both ids: v1 at
            // places a and b gives level-v1-a and level-v1-b. Both go into one arg call, which
            // fills the two places in a single pass, so a percent sign inside the first id is not
            // taken for a place to fill.
            return RowEntry{.key = QStringLiteral("level-%1-%2")
                                       .arg(QString::fromStdString(level.variantId), location),
                            .title = variantName(QString::fromStdString(level.variant.productName),
                                                 QString::fromStdString(level.variant.ownName)),
                            .subtitle = {placeNames(location)},
                            .trailing = qty(level.quantity)};
        },
        AppLocalizations::of(this).invNoStock());
    list->setContentsMargins(16, 0, 16, 24);
    return scrolledBody(list, unpadded());
}

} // namespace pos::app
