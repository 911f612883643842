// The stock levels: the locations, the filters over them and the levels of the filters.
#include "pos_app/screens/back_office/stock/stock_levels_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/account/account_widgets.h"
#include "pos_app/screens/back_office/kit/filter_chip.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/paged_row_list.h"
#include "pos_app/screens/back_office/kit/places_loader.h"
#include "pos_app/screens/back_office/stock/choice_box.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/ui/flow_layout.h"

#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

ApiTexts stockLevelsQuery(const std::optional<QString>& locationId, bool belowZero)
{
    ApiTexts query{{QStringLiteral("per_page"), QStringLiteral("200")}};
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    if (belowZero)
        query.append({QStringLiteral("negative"), QStringLiteral("1")});
    return query;
}

StockLevelsScreen::StockLevelsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_refresh(new ViewSlot)
{
    setObjectName(QStringLiteral("stock-levels"));
    QVBoxLayout* body =
        framePage(this, AppLocalizations::of(this).invStockLevels(), {m_refresh}).body;
    body->addWidget(
        placesLoader(providers,
                     [this](const std::vector<Place>& places) { return levelsView(places); }),
        1);
}

QWidget* StockLevelsScreen::levelsView(const std::vector<Place>& places)
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* location = new ChoiceBox(QStringLiteral("levels-location"));
    location->setAccessibleName(l.opsLocation());
    std::vector<std::pair<QString, QString>> entries{{l.invAllLocations(), QString()}};
    for (const Place& place : places)
        entries.emplace_back(QString::fromStdString(place.name), QString::fromStdString(place.id));
    location->setEntries(entries, m_locationId.value_or(QString()));
    QPushButton* belowZero =
        filterChip(QStringLiteral("levels-below-zero"), l.invBelowZero(), m_belowZero);

    auto* levels = new ManagerLoader<Listed>(
        m_providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<Listed>> {
            if (!self)
                co_return std::nullopt;
            ApiTexts query = stockLevelsQuery(self->m_locationId, self->m_belowZero);
            JsonPage page = co_await readPage(api, QStringLiteral("stock-levels"), query);
            co_return Listed{std::move(query), std::move(page)};
        },
        [this, places](const Listed& listed, std::function<void()>) {
            return levelsList(listed, places);
        });
    m_refresh->showView(reloadButton(levels, this));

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
    flow->addWidget(captioned(l.opsLocation(), location));
    flow->addWidget(belowZero);
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filters);
    layout->addWidget(levels, 1);
    return view;
}

QWidget* StockLevelsScreen::levelsList(const Listed& listed, const std::vector<Place>& places)
{
    const PlaceNames placeNames(places);
    auto* list = new PagedRowList(
        m_providers, QStringLiteral("levels"), QStringLiteral("stock-levels"), listed.query,
        listed.page,
        [placeNames](const Json& level) {
            const QString location = serverText(level.value("location_id", Json()));
            const Json& variant = memberOf(level, "variant");
            return RowEntry{.key = QStringLiteral("level-%1-%2")
                                       .arg(serverText(memberOf(variant, "id")), location),
                            .title = variantName(variant),
                            .subtitle = {placeNames(location)},
                            .trailing = qty(level.value("quantity", Json()))};
        },
        AppLocalizations::of(this).invNoStock());
    list->setContentsMargins(16, 0, 16, 24);
    return scrolledBody(list, unpadded());
}

} // namespace pos::app
