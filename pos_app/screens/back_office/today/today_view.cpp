// Builds the today screen's content for one report: the four figure cards, the best sellers
// and, with two locations or more, each one's takings.
#include "pos_app/screens/back_office/today/today_view.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/today/today_cards.h"
#include "pos_app/screens/back_office/today/today_figures.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Turns one report into the today screen's widgets in a single pass. TodayView stacks a help text,
// the grid of figure cards and the sections, and the layout it is given decides both the cards per
// row and the direction of the sections. The helpers only read the report and hand over finished
// texts, so nothing here follows later changes: another report, layout or language needs a new
// TodayView.
constexpr int gap = 12;

// With four figure cards this makes four rows on a phone, two on a tablet and one on the desktop.
int cardsPerRow(SellLayout layout)
{
    switch (layout) {
    case SellLayout::phone:
        return 1;
    case SellLayout::tablet:
        return 2;
    case SellLayout::desktop:
        return 4;
    }
    // Reached only by a value outside the three enumerators. With no default in the switch, a
    // compiler can still warn when a new layout is not handled.
    return 1;
}

// Hands the widget back, so a card can be named right inside the list that figureCards returns.
QWidget* keyed(QWidget* widget, const char* key)
{
    widget->setObjectName(QLatin1String(key));
    return widget;
}

// Net and sales show yesterday's figure as caption and the change in percent: 30 sales against 40
// give (30 − 40) × 100 ÷ 40, so "-25.0%". When yesterday is 0 the caption stays but the change
// line is left out. The average has neither, and returns use the caption for their count.
QList<QWidget*> figureCards(const AppLocalizations& l, const TodayReport& report)
{
    const SalesTotals& today = report.today;
    const SalesTotals& yesterday = report.yesterday;
    return {
        keyed(new TodayFigureCard(l.todayNetSales(), shownAmount(today.net),
                                  l.todayYesterdayByNow(shownAmount(yesterday.net)),
                                  dayChangeText(today.net, yesterday.net)),
              "today-net"),
        keyed(new TodayFigureCard(l.todaySales(), QString::number(today.sales),
                                  l.todayYesterdayByNow(QString::number(yesterday.sales)),
                                  dayChangeText(today.sales, yesterday.sales)),
              "today-sales"),
        keyed(new TodayFigureCard(l.todayAverageSale(), averageSaleText(today), std::nullopt,
                                  std::nullopt),
              "today-average"),
        keyed(new TodayFigureCard(l.todayReturns(), shownAmount(today.returns),
                                  l.todayReturnCount(countWithin(today.returnsCount)),
                                  std::nullopt),
              "today-returns"),
    };
}

// Lists the sellers as the report orders them and does not cut the list, unlike the home panel,
// which ranks by revenue and stops at five. All rows share one key.
QWidget* bestSellers(const AppLocalizations& l, const TodayReport& report)
{
    std::vector<RowEntry> rows;
    for (const BestSeller& seller : report.bestSellers)
        rows.push_back({.key = QStringLiteral("today-best-seller"),
                        .title = QString::fromStdString(seller.name),
                        .subtitle = {l.todayQuantitySold(formatQuantity(seller.quantity))},
                        .trailing = shownAmount(seller.revenue)});
    auto* list = new RowList(QStringLiteral("today-best-sellers"));
    list->setRows(rows, l.todayNoSales());
    return titledCard(l.todayBestSellers(), list);
}

// The text for an empty list is blank because sections() calls this only with two locations or
// more, so there is always a row.
QWidget* byLocation(const AppLocalizations& l, const TodayReport& report)
{
    std::vector<RowEntry> rows;
    for (const LocationSales& location : report.locations)
        rows.push_back({.key = QStringLiteral("today-location"),
                        .title = QString::fromStdString(location.name),
                        .subtitle = {l.todaySalesCount(countWithin(location.sales))},
                        .trailing = shownAmount(location.total)});
    auto* list = new RowList(QStringLiteral("today-by-location"));
    list->setRows(rows, QString());
    return titledCard(l.todayByLocation(), list);
}

QWidget* sections(const AppLocalizations& l, const TodayReport& report, SellLayout layout)
{
    QList<QWidget*> shown{bestSellers(l, report)};
    // A single location gets no section of its own; on the desktop the best sellers then fill the
    // whole width.
    if (report.locations.size() >= 2)
        shown.append(byLocation(l, report));
    auto* holder = new QWidget;
    // The casts give both branches one type, as a QHBoxLayout pointer and a QVBoxLayout pointer do
    // not convert to each other.
    QBoxLayout* box = layout == SellLayout::desktop
        ? static_cast<QBoxLayout*>(new QHBoxLayout(holder))
        : static_cast<QBoxLayout*>(new QVBoxLayout(holder));
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    // Side by side each keeps its own height; one below the other each takes the height its
    // width needs.
    const bool sideBySide = layout == SellLayout::desktop;
    // A stretch of 1 shares the desktop row's width equally between the sections. Stacked sections
    // get 0 and so claim no extra height.
    for (QWidget* section : shown)
        box->addWidget(section, sideBySide ? 1 : 0, sideBySide ? Qt::AlignTop : Qt::Alignment());
    return holder;
}

// A maximum of 0 lines lets the text wrap, as the heading in titledCard does, so a long label or
// caption is not cut on a narrow card.
ThemedText* smallText(const QString& text, bool bold)
{
    TextLook look(TextRole::bodySmall);
    auto* label = new ThemedText(text, bold ? look.withWeight(700) : look,
                                 ColorRef::role(&ColorScheme::onSurfaceVariant));
    label->setMaxLines(0);
    return label;
}

} // namespace

// The value label is created without a parent and gets this card as its parent when it joins the
// layout. A caption or change that is not given adds no label, and its pointer stays null, which
// captionText() and changeText() rely on.
TodayFigureCard::TodayFigureCard(const QString& label, const QString& value,
                                 const std::optional<QString>& caption,
                                 const std::optional<QString>& change, QWidget* parent)
    : QFrame(parent),
      m_value(new ThemedText(value, TextLook(TextRole::headlineSmall).withWeight(700)))
{
    setProperty("variant", QStringLiteral("flat-card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    column->addWidget(smallText(label, false));
    m_value->setShrinkToFit(true);
    column->addWidget(m_value);
    if (caption)
        column->addWidget(m_caption = smallText(*caption, false));
    // Isolated as left-to-right, so the sign and the percent sign keep their places in a
    // right-to-left language.
    if (change)
        column->addWidget(m_change = smallText(ltrIsolated(*change), true));
    // Cards in a row share one height, so a card with fewer lines has room to spare; this keeps
    // its texts at the top.
    column->addStretch(1);
}

QString TodayFigureCard::valueText() const
{
    return m_value->text();
}

// A card without a caption gives an empty string, so a caller need not check first.
QString TodayFigureCard::captionText() const
{
    return m_caption ? m_caption->text() : QString();
}

QString TodayFigureCard::changeText() const
{
    return m_change ? m_change->text() : QString();
}

// Uses l and report only while building and keeps no reference to either, so both may go once the
// constructor returns.
TodayView::TodayView(const AppLocalizations& l, const TodayReport& report, SellLayout layout,
                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("today-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(smallText(l.todayHelp(), false));
    column->addWidget(figureRows(figureCards(l, report), cardsPerRow(layout), gap));
    column->addWidget(sections(l, report, layout));
    // Takes up the spare height in a tall window, so the cards and sections are not pulled apart.
    column->addStretch(1);
}

} // namespace pos::app
