// The list of online orders.
#include "pos_app/screens/back_office/online/online_orders_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/kit/open_over_list.h"
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/online/online_order_screen.h"
#include "pos_app/screens/back_office/online/online_page.h"
#include "pos_app/screens/back_office/online/order_texts.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/flow_layout.h"
#include "pos_app/ui/focus_when_shown.h"

#include <QPushButton>
#include <QToolButton>

namespace pos::app {
namespace {

// Shows the online orders, of one status or of all, as a paged list under a row of status chips.
// The chosen status lives in one shared optional: choose() writes it, the loader reads it to fetch
// the first page, and ordersView() gets a copy of it for the pages that follow. A tap on a row
// goes from orderRow() through the `open` callback to open(), which puts the order's screen over
// the list. The chips have to be built before the constructor sets the focus, because it takes the
// first of them.
RowEntry orderRow(const AppLocalizations& l, const OnlineOrder& order,
                  const std::function<void(QString)>& open)
{
    const QString reference = QString::fromStdString(order.reference);
    // The row is keyed and titled by the order's reference but opens by its id, which is copied
    // into the handler because `order` is a reference that need not outlive this call.
    return {.key = QStringLiteral("order-") + reference,
            .title = RowList::shownFacts({reference, QString::fromStdString(order.customerName)}),
            .subtitle = {orderStateLine(l, order)},
            .trailing = formattedAmount(order.total),
            .onTap = [open, id = QString::fromStdString(order.id)] { open(id); }};
}

} // namespace

OnlineOrdersScreen::OnlineOrdersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("online-orders"));
    const AppLocalizations l = AppLocalizations::of(this);
    using Orders = ResultPage<OnlineOrder>;
    // Captures the shared pointer and not the status in it: a copied status would go on loading
    // the pending orders whatever chip was chosen later.
    auto* loader = new ManagerLoader<Orders>(
        providers,
        [status = m_status](const ManagerApi& api) -> QCoro::Task<std::optional<Orders>> {
            co_return co_await online_api::orders(api, *status);
        },
        [this](const Orders& first, std::function<void()>) {
            return ordersView(m_providers, AppLocalizations::of(this), first, *m_status,
                              [this](QString id) { open(id); });
        });
    m_loader = loader;
    fillWithPage(this,
                 {.title = l.grpOnline(),
                  .actions = {reloadButton(loader)},
                  .children = {chips(l), static_cast<QWidget*>(loader)},
                  .maxWidth = 960});
    // The status chips come first on the page, before the orders load under them.
    focusWhenShown(this, m_chips.front().second);
}

QWidget* OnlineOrdersScreen::ordersView(Providers& providers, const AppLocalizations& l,
                                        ResultPage<OnlineOrder> first,
                                        std::optional<OnlineOrderStatus> status,
                                        std::function<void(QString)> open)
{
    // `status` is held by value here, so "Show more" asks for further pages of the same filter
    // this list was built with.
    return pagedRowList<OnlineOrder>(
        providers, QStringLiteral("online-orders-list"), first,
        [status](const ManagerApi& api, int page) { return online_api::orders(api, status, page); },
        [l, open](const OnlineOrder& order) { return orderRow(l, order, open); }, l.opsNoOrders());
}

QWidget* OnlineOrdersScreen::chips(const AppLocalizations& l)
{
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(8, 8, false, chips);
    std::vector<std::optional<OnlineOrderStatus>> statuses{std::nullopt};
    // Both iterators come from one static list, as a range insert needs. With "all" in front this
    // makes seven chips; rejected and cancelled orders have none of their own.
    statuses.insert(statuses.end(), orderFilterStatuses().begin(), orderFilterStatuses().end());
    for (const std::optional<OnlineOrderStatus> status : statuses) {
        auto* chip = new QPushButton(status ? orderStatusName(l, *status) : l.opsAll());
        const std::string_view word = status ? wordOf(*status) : std::string_view("all");
        chip->setObjectName(QStringLiteral("chip-") +
                            QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size())));
        chip->setProperty("variant", QStringLiteral("chip"));
        chip->setCheckable(true);
        // Two empty optionals compare equal, so the "all" chip is checked when no status is
        // chosen.
        chip->setChecked(status == *m_status);
        chip->setAutoDefault(false);
        // The chip shows the chosen status; a tap on it chooses it and loads again.
        connect(chip, &QPushButton::clicked, this, [this, status] { choose(status); });
        m_chips.emplace_back(status, chip);
        flow->addWidget(chip);
    }
    return chips;
}

// The status is stored before the restart because the load reads it. The chips are all set again
// since a checkable button flips itself on a click: a second tap on the chosen chip would
// otherwise leave no chip checked.
void OnlineOrdersScreen::choose(std::optional<OnlineOrderStatus> status)
{
    *m_status = status;
    for (const auto& [chipStatus, chip] : m_chips)
        chip->setChecked(chipStatus == status);
    m_loader->restartAtTop();
}

void OnlineOrdersScreen::open(const QString& orderId)
{
    openOverList(m_loader, new OnlineOrderScreen(m_providers, orderId));
}

} // namespace pos::app
