// One read of what is low on stock, shown as the server orders it.
#include "pos_app/screens/back_office/stock/low_stock_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

using Rows = std::vector<LowStockRow>;

// The rows keep the order they came in, and each is marked as a warning, since only low stock is
// listed. With no rows, the list is given the text for nothing being low.
QWidget* lowStockList(const AppLocalizations& l, const Rows& rows)
{
    std::vector<RowEntry> entries;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LowStockRow& row = rows[i];
        // The key is the row's position, starting at "low-0", so after a reload the same key may
        // stand for another product.
        entries.push_back(
            {.key = QStringLiteral("low-%1").arg(i),
             .title = QString::fromStdString(row.name),
             .subtitle = {QString::fromStdString(row.location),
                          l.catReorderLevel() + QStringLiteral(": ") + qty(row.reorderLevel)},
             .trailing = qty(row.onHand),
             .warning = true});
    }
    auto* list = new RowList(QStringLiteral("low-stock"));
    list->setRows(entries, l.invNothingLow());
    return scrolledBody(list, centredColumn(720));
}

} // namespace

LowStockScreen::LowStockScreen(Providers& providers, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("low-stock-screen"));
    const AppLocalizations l = AppLocalizations::of(this);
    // The loader is made before the frame because the reload button in the page's header is given
    // it.
    m_loader = new ManagerLoader<Rows>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Rows>> {
            co_return co_await stock_api::lowStock(api);
        },
        [this](const Rows& rows, std::function<void()>) {
            // The texts are looked up again for each list built, instead of being kept from the
            // constructor.
            return lowStockList(AppLocalizations::of(this), rows);
        });
    framePage(this, l.invLowStock(), {reloadButton(m_loader)}).body->addWidget(m_loader, 1);
}

} // namespace pos::app
