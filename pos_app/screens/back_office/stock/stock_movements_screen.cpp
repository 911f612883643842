// The movements: the type chips, then the movements of the chosen type with the locations.
#include "pos_app/screens/back_office/stock/stock_movements_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/filter_chip.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/stock/stock_places.h"
#include "pos_app/screens/back_office/stock/stock_texts.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/focus_when_shown.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

StockMovementsScreen::StockMovementsScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("stock-movements"));
    QVBoxLayout* body = framePage(this, AppLocalizations::of(this).invMovements()).body;
    body->addWidget(chips());
    // The type chips come first on the page, before the list loads under them.
    focusWhenShown(this, m_chips.front().second);
    m_loader = new ManagerLoader<Listed>(
        providers,
        [self = QPointer(this)](const ManagerApi& api) -> QCoro::Task<std::optional<Listed>> {
            if (!self)
                co_return std::nullopt;
            std::optional<std::string> type =
                self->m_type ? std::optional(self->m_type->toStdString()) : std::nullopt;
            ResultPage<StockMovement> page = co_await stock_api::movements(api, type);
            AllPages<Place> places = co_await settings_api::places(api);
            co_return Listed{std::move(type), std::move(page), std::move(places)};
        },
        [this](const Listed& listed, std::function<void()>) { return movementsList(listed); });
    body->addWidget(m_loader, 1);
}

QWidget* StockMovementsScreen::chips()
{
    const AppLocalizations l = AppLocalizations::of(this);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, chips);
    flow->setContentsMargins(16, 0, 16, 8);
    std::vector<std::optional<QString>> types{std::nullopt};
    for (const QString& type : movementTypes())
        types.emplace_back(type);
    for (const std::optional<QString>& type : types) {
        QPushButton* chip =
            filterChip(QStringLiteral("moves-") + type.value_or(QStringLiteral("all")),
                       type ? movementTypeName(l, *type) : l.opsAll(), type == m_type);
        // A chip shows the chosen type: tapping the chosen one again keeps it chosen.
        connect(chip, &QPushButton::clicked, this, [this, type] { choose(type); });
        m_chips.emplace_back(type, chip);
        flow->addWidget(chip);
    }
    return chips;
}

void StockMovementsScreen::choose(const std::optional<QString>& type)
{
    m_type = type;
    for (const auto& [chipType, chip] : m_chips)
        chip->setChecked(chipType == type);
    m_loader->restartAtTop();
}

QWidget* StockMovementsScreen::movementsList(const Listed& listed)
{
    const AppLocalizations l = AppLocalizations::of(this);
    const PlaceNames placeNames(listed.places, l);
    auto* list = pagedRowList<StockMovement>(
        m_providers, QStringLiteral("movements"), listed.page,
        [type = listed.type](const ManagerApi& api, int page) {
            return stock_api::movements(api, type, page);
        },
        [l, placeNames](const StockMovement& movement) {
            // The product first: a list of movements of every product says which one moved.
            // The time is a run of its own: in a right-to-left page its date and time would
            // otherwise trade places and its digits turn round.
            const QString when = serverDateTime(QString::fromStdString(movement.occurredAt));
            return RowEntry{
                .key = QStringLiteral("move-") + QString::fromStdString(movement.id),
                .title = movementTypeName(l, QString::fromStdString(movement.type)),
                .subtitle = {variantName(QString::fromStdString(movement.variant.productName),
                                         QString::fromStdString(movement.variant.ownName)),
                             placeNames(QString::fromStdString(movement.locationId)),
                             when.isEmpty() ? when : ltrIsolated(when),
                             QString::fromStdString(movement.reason.value_or(""))},
                .trailing = movedQuantity(movement.quantity)};
        },
        l.invNoMovements());
    list->setContentsMargins(16, 0, 16, 24);
    return scrolledBody(list, unpadded());
}

} // namespace pos::app
