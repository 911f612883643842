// The home page's today panel.
#include "pos_app/screens/back_office/today/today_panel.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/ui/themed_button.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/today/today_cards.h"
#include "pos_app/screens/back_office/today/today_figures.h"
#include "pos_app/screens/common/page_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/state/started_task.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/swap_page.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/va_bar_list.h"
#include "pos_app/ui/va_compare_bars.h"
#include "pos_app/ui/va_notice.h"
#include "pos_app/ui/va_skeleton.h"
#include "pos_app/ui/va_stat_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace pos::app {
namespace {

// Keeps one load of the today report and rebuilds the home page's panel from it. TodayLoad runs a
// read, stores its state and report and then emits changed; TodayPanel listens and has showLoad()
// swap in the face for that state. The panel holds no copy of the figures, so a language change or
// a window width past a step redraws from the load without reading again. The free functions that
// build the faces take all they need as arguments.
constexpr int rowGap = 12;
// Serves both to cut the ranked list and as the count handed to VaBarList, so the two agree.
constexpr int bestSellersShown = 5;

// The four figures fill two rows of two at a width of 599 and a single row at 600.
int perRow(int width)
{
    return width >= todayFourPerRowFrom ? 4 : 2;
}

QWidget* statCard(const char* key, VaStatCard::Params params)
{
    auto* card = new VaStatCard(params);
    card->setObjectName(QLatin1String(key));
    return card;
}

// Only net and sales carry a change. It is a fraction, not a percentage: 12000 today against 10000
// yesterday gives 0.2, and a yesterday of 0 gives no change at all. Returns set higherIsBetter to
// false, since more of them is bad news.
QList<QWidget*> statCards(const AppLocalizations& l, const TodayReport& report)
{
    const SalesTotals& today = report.today;
    const SalesTotals& yesterday = report.yesterday;
    return {
        statCard("overview-net",
                 {.label = l.todayNetSales(),
                  .value = shownAmount(today.net),
                  .caption = std::nullopt,
                  .change = relativeChange(today.net, yesterday.net),
                  .icon = appIcon(Icon::wallet)}),
        statCard("overview-sales",
                 {.label = l.todaySales(),
                  .value = QString::number(today.sales),
                  .caption = std::nullopt,
                  .change = relativeChange(today.sales, yesterday.sales),
                  .icon = appIcon(Icon::receipt)}),
        statCard("overview-average",
                 {.label = l.todayAverageSale(),
                  .value = averageSaleText(today),
                  .caption = std::nullopt,
                  .change = std::nullopt,
                  .icon = appIcon(Icon::barChart)}),
        statCard("overview-returns",
                 {.label = l.todayReturns(),
                  .value = shownAmount(today.returns),
                  .caption = l.todayReturnCount(countWithin(today.returnsCount)),
                  .change = std::nullopt,
                  .icon = appIcon(Icon::clipboardReturn),
                  .higherIsBetter = false}),
    };
}

// Each bar gets its amount twice: as text from shownAmount and as a plain double for its value.
// The last argument follows the same 600 step as the cards, so a resize past that step has to
// rebuild this card too.
QWidget* trendCard(const AppLocalizations& l, const TodayReport& report, int width)
{
    auto* bars = new VaCompareBars({{.current = false,
                                     .display = shownAmount(report.yesterday.net),
                                     .label = l.dashYesterdayByNow(),
                                     .value = static_cast<double>(report.yesterday.net)},
                                    {.current = true,
                                     .display = shownAmount(report.today.net),
                                     .label = l.todayTitle(),
                                     .value = static_cast<double>(report.today.net)}},
                                   width >= todayFourPerRowFrom ? 96 : 72);
    bars->setObjectName(QStringLiteral("overview-trend"));
    return titledCard(l.dashSalesTrend(), bars);
}

// A report without best sellers gets a line of text instead of a bar list. Otherwise topSellers
// ranks by revenue and cuts, so of eight sellers the five with the highest revenue are listed.
QWidget* bestSellersCard(const AppLocalizations& l, const TodayReport& report)
{
    QWidget* body;
    if (report.bestSellers.empty()) {
        auto* none = new ThemedText(l.todayNoSales(), TextRole::bodyMedium,
                                    ColorRef::role(&ColorScheme::onSurfaceVariant));
        none->setAlignment(Qt::AlignHCenter);
        body = none;
    } else {
        QList<BarListItem> items;
        // topSellers returns a new vector, which the range-for keeps alive until the loop ends, so
        // the reference to each seller stays valid.
        for (const BestSeller& seller : topSellers(report.bestSellers, bestSellersShown))
            items.append({.display = shownAmount(seller.revenue),
                          .label = QString::fromStdString(seller.name),
                          .note = l.todayQuantitySold(formatQuantity(seller.quantity)),
                          .value = static_cast<double>(seller.revenue)});
        body = new VaBarList(items, bestSellersShown);
    }
    // Set after both branches, so the body is found under one name whether or not there were
    // sales.
    body->setObjectName(QStringLiteral("overview-best-sellers"));
    return titledCard(l.todayBestSellers(), body);
}

} // namespace

// The default for the constructor's load argument. The coroutine holds api by reference across the
// await, so the caller must keep it alive until the task ends.
QCoro::Task<TodayReport> TodayLoad::todayOf(const ManagerApi& api)
{
    co_return co_await loadTodayReport(api);
}

// The first read starts before anyone can connect to changed. A listener therefore has to look at
// the state once by itself, as TodayPanel does at the end of its constructor.
TodayLoad::TodayLoad(Providers& providers, Load load, QObject* parent)
    : QObject(parent), m_providers(providers), m_load(std::move(load)),
      m_reads(new NewestRead(this))
{
    reload();
}

// Touches neither state nor report and emits nothing, so after a retry the failed face stays up
// until run() finishes.
void TodayLoad::reload()
{
    startTask(nullptr, m_providers, run());
}

QCoro::Task<> TodayLoad::run()
{
    // Lives in the coroutine's frame, so that after the await it can tell whether this object
    // still exists before any member is touched.
    const QPointer<TodayLoad> self(this);
    // A refusal, a lost connection or a report that does not read: the panel says the figures
    // are unavailable and offers to try again.
    std::optional<ReadOutcome<TodayReport>> outcome = co_await m_reads->run(m_providers, m_load);
    // Without an outcome the earlier state and report stay and nothing is emitted.
    if (!outcome || !self)
        co_return;
    // State and report are both set before changed goes out, because showLoad() dereferences the
    // report without a check when the state is loaded. A failed read also clears the report of an
    // earlier successful one.
    self->m_state = outcome->value ? State::loaded : State::failed;
    self->m_report = std::move(outcome->value);
    emit self->changed();
}

// Uses the same figureRows, column count and gap as the loaded cards, so the columns stay where
// they are when the figures replace the placeholders.
QWidget* todayFiguresLoading(int width)
{
    QList<QWidget*> placeholders;
    for (int i = 0; i < 4; ++i) {
        auto* placeholder = new VaSkeleton(112, 0);
        // Lifts the width limits so that the grid's equal column stretch decides how wide each
        // placeholder is, while its height stays fixed.
        placeholder->setMinimumWidth(0);
        placeholder->setMaximumWidth(QWIDGETSIZE_MAX);
        placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        placeholders.append(placeholder);
    }
    QWidget* rows = figureRows(placeholders, perRow(width), rowGap);
    rows->setObjectName(QStringLiteral("overview-loading"));
    return rows;
}

// Being offline changes only the message and the icon; the retry button is there either way. The
// function passed as retry must not be empty, since a click calls it unchecked.
QWidget* todayFiguresUnavailable(const AppLocalizations& l, bool offline,
                                 std::function<void()> retry)
{
    QPushButton* again =
        themedButton(QStringLiteral("overview-retry"), l.dashRefresh(), ButtonLook::outlined);
    setButtonIcon(again, appIcon(Icon::sync), again->iconSize().width());
    // The button is also the connection's context, so the stored function goes when the button
    // does.
    QObject::connect(again, &QPushButton::clicked, again, [retry = std::move(retry)] { retry(); });
    auto* notice =
        new VaNotice({.message = offline ? l.dashFiguresOffline() : l.dashFiguresUnavailable(),
                      .title = std::nullopt,
                      .tone = VaTone::neutral,
                      .icon = offline ? appIcon(Icon::cloudOff) : appIcon(Icon::insights),
                      .action = again});
    notice->setObjectName(QStringLiteral("overview-unavailable"));
    return notice;
}

// Two steps give three arrangements: below 600 two cards a row with the charts stacked, from 600
// to 899 four cards with the charts still stacked, and from 900 four cards with the charts side by
// side.
QWidget* todayFigures(const AppLocalizations& l, const TodayReport& report, int width)
{
    QWidget* trend = trendCard(l, report, width);
    QWidget* sellers = bestSellersCard(l, report);
    QWidget* charts = new QWidget;
    if (width >= todaySideBySideFrom) {
        auto* row = new QHBoxLayout(charts);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(rowGap);
        // Stretches of 2 and 3 split the row: of 500 pixels left after the gap, the trend gets 200
        // and the best sellers 300, if their minimum widths allow it.
        row->addWidget(trend, 2);
        row->addWidget(sellers, 3);
    } else {
        auto* stacked = new QVBoxLayout(charts);
        stacked->setContentsMargins(0, 0, 0, 0);
        stacked->setSpacing(rowGap);
        stacked->addWidget(trend);
        stacked->addWidget(sellers);
    }
    QWidget* figures =
        column({figureRows(statCards(l, report), perRow(width), rowGap), charts}, rowGap);
    figures->setObjectName(QStringLiteral("overview-figures"));
    return figures;
}

TodayPanel::TodayPanel(Providers& providers, TodayLoad& load, QWidget* parent)
    : QWidget(parent), m_providers(providers), m_load(&load), m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("overview-panel"));
    connect(&load, &TodayLoad::changed, this, &TodayPanel::showLoad);
    // Only the failed face depends on the sync status, through its offline wording, so in the
    // other states a sync change does not rebuild the panel.
    m_syncWatch = providers.listen(syncControllerProvider, [this] {
        if (m_load && m_load->state() == TodayLoad::State::failed)
            showLoad();
    });
    // Recorded before the first build, so a first resize within the same step does not build the
    // page a second time.
    m_widthStep = widthStep();
    showLoad();
}

// The faces take their texts when they are built, so a new language needs a new page.
void TodayPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showLoad();
}

void TodayPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Rebuilds only when a step is crossed, not on each pixel of a drag. The new step is stored
    // first, so a resize set off by the rebuild finds nothing to do.
    if (const int step = widthStep(); step != m_widthStep) {
        m_widthStep = step;
        showLoad();
    }
}

// Counts the steps the window has reached: 599 gives 0, 600 gives 1 and 900 gives 2. It measures
// the window, not the panel, as showLoad() does, so both judge by the same width.
int TodayPanel::widthStep() const
{
    const int width = window()->width();
    return (width >= todayFourPerRowFrom ? 1 : 0) + (width >= todaySideBySideFrom ? 1 : 0);
}

// Builds a whole new page for the current state, language and width. Once the load is gone it
// returns early and the last page stays.
void TodayPanel::showLoad()
{
    if (!m_load)
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    const int width = window()->width();
    switch (m_load->state()) {
    case TodayLoad::State::loading:
        swapPage(*m_stack, todayFiguresLoading(width));
        break;
    case TodayLoad::State::failed:
        swapPage(*m_stack,
                 todayFiguresUnavailable(l, m_providers.read(syncControllerProvider).offline,
                                         [load = m_load] {
                                             // The lambda has its own QPointer copy and checks it
                                             // at the click, as the load may be gone while the
                                             // button is still on screen.
                                             if (load)
                                                 load->reload();
                                         }));
        break;
    case TodayLoad::State::loaded:
        swapPage(*m_stack, todayFigures(l, *m_load->report(), width));
        break;
    }
}

} // namespace pos::app
