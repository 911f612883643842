// Lays the sales report out.
#include "pos_app/screens/back_office/reports/sales_report_view.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/figure_card.h"
#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_app/screens/back_office/kit/report_table_view.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QVBoxLayout>

namespace pos::app {
namespace {

// Lays a loaded sales report out as one column of titled sections. salesReportView makes the page
// and a PageColumn over it, and each section function appends to that column, so the order of the
// calls is the order on screen. Profit is left out when the report carries none, and so are the
// stores when their list is empty; the other sections are built even with nothing to list. Nothing
// is fetched or remembered here, so changed figures need a new view.
QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

// A helper that lives only while the page is being built. The layout and the widgets added to it
// belong to the page, so they stay when this object goes out of scope.
class PageColumn {
public:
    // The page must not have a layout yet: QVBoxLayout installs itself on the widget it is given,
    // and a widget holds only one.
    explicit PageColumn(QWidget* page) : m_column(new QVBoxLayout(page))
    {
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(8);
    }

    void title(const QString& text, const QString& key)
    {
        // Added on top of the column's own spacing, so a title stands further from the section
        // above it than from its own content below.
        m_column->addSpacing(8);
        auto* shown = new ThemedText(text, TextRole::titleMedium);
        shown->setObjectName(key);
        m_column->addWidget(shown);
    }

    // The cards in a wrapping row; each is "<key>-<index>".
    QWidget* figures(const QString& key, const std::vector<FigureCard*>& cards)
    {
        auto* row = new QWidget;
        row->setObjectName(key);
        // The row has no margins of its own, so the cards start at the same edge as the titles and
        // lists around them.
        QLayout* flow = figureFlow(row);
        flow->setContentsMargins(0, 0, 0, 0);
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // Numbered from 0 in the order given: under "sales-figures" the net sales card is
            // "sales-figures-0" and tax is "sales-figures-5". A card put in the middle renames
            // those after it.
            cards[i]->setObjectName(key + QStringLiteral("-%1").arg(i));
            flow->addWidget(cards[i]);
        }
        m_column->addWidget(row);
        return row;
    }

    void add(QWidget* widget) { m_column->addWidget(widget); }

private:
    QVBoxLayout* m_column;
};

} // namespace

// The direction is that of the page, not of the name, which may be written in either.
QString rankedName(std::size_t rank, const QString& name, Qt::LayoutDirection direction)
{
    // Left-to-right marks hold the digits and the point together as "12." (isolates did not, in
    // a right-to-left line); the page's own mark after them keeps a name of the other direction
    // from drawing the rank to its far side.
    const QChar ltrMark(0x200E);
    const QChar pageMark(direction == Qt::RightToLeft ? 0x200F : 0x200E);
    // For rank 12 and the name "Tea" on a right-to-left page this gives a left-to-right mark,
    // "12.", a left-to-right mark, a right-to-left mark, a space and "Tea". On a left-to-right
    // page the third mark is a second left-to-right one.
    return ltrMark + QString::number(rank) + u'.' + ltrMark + pageMark + u' ' + name;
}

namespace {

// An empty note means no note at all, so callers can pass an empty QString for a missing figure
// instead of branching.
FigureCard* card(const QString& label, const QString& value, const QString& note = {})
{
    auto* shown = new FigureCard(label, value);
    if (!note.isEmpty())
        shown->setNote(note);
    return shown;
}

void addSales(PageColumn& column, const AppLocalizations& l, const SalesFigures& sales)
{
    column.title(l.bizSales(), QStringLiteral("sales-title"));
    // The two optional figures are treated differently when missing: without a previous net the
    // card merely loses its note, while a missing average shows a dash because the card needs a
    // value. The test is for presence, so a previous net of 0 still gets its note. That amount is
    // isolated left to right because it sits inside a translated sentence.
    column.figures(
        QStringLiteral("sales-figures"),
        {card(l.bizNetSales(), money(sales.net),
              sales.previousNet ? l.bizBefore(ltrIsolated(money(*sales.previousNet))) : QString()),
         card(l.bizSalesCount(), QString::number(sales.sales)),
         card(l.bizAverageSale(),
              sales.averageSale ? money(*sales.averageSale) : QStringLiteral("\u2014")),
         card(l.bizReturns(), money(sales.returns)), card(l.bizDiscounts(), money(sales.discounts)),
         card(l.accTax(), money(sales.tax))});
}

void addProfit(PageColumn& column, const AppLocalizations& l, const ProfitFigures& profit)
{
    column.title(l.bizProfit(), QStringLiteral("profit-title"));
    // The margin is a note on the profit card and is dropped when the report has none.
    column.figures(QStringLiteral("profit-figures"),
                   {card(l.bizRevenue(), money(profit.revenue)),
                    card(l.bizCost(), money(profit.cost)),
                    card(l.bizProfit(), money(profit.profit),
                         profit.marginPercent ? percentText(*profit.marginPercent) : QString())});
}

// The rank is just the position in the list: nothing is sorted here, so the sellers must arrive
// best first.
void addBestSellers(PageColumn& column, const AppLocalizations& l,
                    const std::vector<SoldProduct>& sellers, Qt::LayoutDirection direction)
{
    column.title(l.bizBestSellers(), QStringLiteral("best-sellers-title"));
    std::vector<RowEntry> rows;
    // The key and the title both count from 1, so the first seller is "best-seller-1" and reads
    // "1."; the figure cards and stock rows count from 0.
    for (std::size_t i = 0; i < sellers.size(); ++i)
        rows.push_back({.key = QStringLiteral("best-seller-%1").arg(i + 1),
                        .title = rankedName(i + 1, sellers[i].name, direction),
                        .subtitle = {l.bizSold(ltrIsolated(qty(sellers[i].quantity)))},
                        .trailing = money(sellers[i].revenue)});
    auto* list = new RowList(QStringLiteral("best-sellers"));
    list->setRows(rows, {});
    column.add(list);
}

void addStock(PageColumn& column, const AppLocalizations& l, const SalesReport& report)
{
    column.title(l.bizStockValue(), QStringLiteral("stock-title"));
    // The total is the report's own figure, not a sum of the rows below it.
    ThemedText* total = numberText(money(report.stockTotal), TextRole::headlineSmall);
    total->setObjectName(QStringLiteral("stock-total"));
    column.add(total);
    std::vector<RowEntry> rows;
    for (std::size_t i = 0; i < report.stock.size(); ++i)
        rows.push_back({.key = QStringLiteral("stock-%1").arg(i),
                        .title = report.stock[i].location,
                        .trailing = money(report.stock[i].value)});
    auto* list = new RowList(QStringLiteral("stock-locations"));
    list->setRows(rows, {});
    column.add(list);
}

// The stores as a report table, whose figure columns read left to right in every language.
void addStores(PageColumn& column, const AppLocalizations& l, const std::vector<StoreSales>& stores)
{
    column.title(l.bizBranches(), QStringLiteral("stores-title"));
    // A cell holds a text and an optional amount. Location and sales count fill the text and leave
    // the amount empty; the money columns do the reverse. A store with 12 sales and a net of 5000
    // gives "12" without an amount, then an empty text with 5000. The cell names repeat the column
    // names, so a renamed column has to be changed in both places.
    Report table{.key = QStringLiteral("stores"),
                 .columns = {{"location", ReportValueType::Text, l.opsLocation()},
                             {"sales", ReportValueType::Number, l.bizSalesCount()},
                             {"net", ReportValueType::Money, l.bizNetSales()},
                             {"returns", ReportValueType::Money, l.bizReturns()}}};
    for (const StoreSales& store : stores)
        table.rows.push_back({.cells = {{"location", {store.name, std::nullopt}},
                                        {"sales", {QString::number(store.sales), std::nullopt}},
                                        {"net", {QString(), store.net}},
                                        {"returns", {QString(), store.returns}}}});
    column.add(new ReportTableView(table));
}

} // namespace

// The page is returned without a parent, so the caller has to place it in a layout or otherwise
// take ownership.
QWidget* salesReportView(const SalesReport& report)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("sales-report"));
    const AppLocalizations l = AppLocalizations::of(page);
    PageColumn column(page);
    addSales(column, l, report.sales);
    if (report.profit)
        addProfit(column, l, *report.profit);
    addBestSellers(column, l, report.bestSellers,
                   isRightToLeft(l.localeName()) ? Qt::RightToLeft : Qt::LeftToRight);
    addStock(column, l, report);
    if (!report.stores.empty())
        addStores(column, l, report.stores);
    return page;
}

} // namespace pos::app
