// One read of "stock/low", shown as the server orders it.
#include "pos_app/screens/back_office/stock/low_stock_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/page_frame.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/rows_of.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {
namespace {

using Rows = std::vector<Json>;

QWidget* lowStockList(const AppLocalizations& l, const Rows& rows)
{
    std::vector<RowEntry> entries;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        const QString level = qty(row.value("reorder_level", Json()));
        entries.push_back({.key = QStringLiteral("low-%1").arg(i),
                           .title = serverText(row.value("name", Json())),
                           .subtitle = {serverText(row.value("location", Json())),
                                        l.catReorderLevel() + QStringLiteral(": ") + level},
                           .trailing = qty(row.value("on_hand", Json())),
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
    m_loader = new ManagerLoader<Rows>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<Rows>> {
            co_return rowsOf(co_await api.getJson(QStringLiteral("stock/low")));
        },
        [this](const Rows& rows, std::function<void()>) {
            return lowStockList(AppLocalizations::of(this), rows);
        });
    framePage(this, l.invLowStock(), {reloadButton(m_loader)}).body->addWidget(m_loader, 1);
}

} // namespace pos::app
