// The purchase order list: a hundred a page with "Show more", each row opening its order, and
// the way to a new order.
#include "pos_app/screens/back_office/purchasing/purchase_orders_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/icon_buttons.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_form_screen.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_screen.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_status.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/ui/icons.h"

#include <QPointer>
#include <QVBoxLayout>

namespace pos::app {

// Lists purchase orders and leads to a single order or to the form for a new one. The loader
// fetches the first page and hands it to a paged list, which asks for further pages by number and
// turns each order into a row through orderRow(). Rows and the floating button both leave through
// open(), so coming back from either page loads the list again.
PurchaseOrdersScreen::PurchaseOrdersScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("purchase-orders-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    QVBoxLayout* body = framePage(this, l.purOrders()).body;
    using Orders = ResultPage<PurchaseOrderRow>;
    m_loader = new ManagerLoader<Orders>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Orders>> {
            co_return co_await purchasing_api::purchaseOrders(api);
        },
        [this](const Orders& first, std::function<void()>) {
            // The page already loaded is passed in as the start, so the list needs its own fetch
            // only for later pages. The words are asked of the screen again because the
            // constructor's `l` is gone by the time this runs.
            auto* list = pagedRowList<PurchaseOrderRow>(
                m_providers, QStringLiteral("purchase-orders"), first,
                [](const ManagerApi& api, int page) {
                    return purchasing_api::purchaseOrders(api, page);
                },
                [this](const PurchaseOrderRow& row) { return orderRow(row); },
                AppLocalizations::of(this).purNoOrders());
            return scrolledBody(list);
        });
    body->addWidget(m_loader, 1);
    // The button belongs to the screen and not to the loader's content, so a reload does not
    // rebuild it.
    wideFloatingButton(this, appIcon(Icon::plus), l.purNewOrder(), QStringLiteral("po-new"),
                       [this] { open(new PurchaseOrderFormScreen(m_providers)); });
}

// The row is keyed by the order's number but opens the order by its id. Both are copied out of
// `order`, and the tap captures the id by value, because the reference need not last until the
// tap.
RowEntry PurchaseOrdersScreen::orderRow(const PurchaseOrderRow& order)
{
    const QString number = QString::fromStdString(order.number);
    const QString id = QString::fromStdString(order.id);
    return {.key = QStringLiteral("po-") + number,
            .title = RowList::joinedSubtitle({number, QString::fromStdString(order.supplierName)}),
            .subtitle = {purchaseOrderStatusName(AppLocalizations::of(this), order.status)},
            .onTap = [this, id] { open(new PurchaseOrderScreen(m_providers, id)); }};
}

void PurchaseOrdersScreen::open(QWidget* page)
{
    // The screen may be destroyed before the callback runs; the guarded pointer is then null and
    // the reload is skipped.
    const QPointer<PurchaseOrdersScreen> self(this);
    push(this, page, [self] {
        if (self)
            self->m_loader->reload();
    });
}

} // namespace pos::app
