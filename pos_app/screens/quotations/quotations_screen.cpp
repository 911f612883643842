// The quotations screen: search, status filter, the table or the cards, and the detail pane.
#include "pos_app/screens/quotations/quotations_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/quotations/quotation_dialog.h"
#include "pos_app/screens/quotations/quotation_today.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/whole_hint_width.h"
#include "pos_core/money.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

namespace {

// Lists quotations as table rows on the desktop and as cards elsewhere, and opens the chosen one
// in a side pane or a dialog. Provider changes, typing and the status choice all end in
// showList(), which filters through listed() and builds the rows anew. A choice goes through
// open(): with two panes, select() marks the row and showPane() swaps the pane's content;
// otherwise a dialog opens. m_quotations, m_query, m_status, m_selected and m_day are the shared
// state, and a new window layout reapplies it through arrange().
constexpr int numberWidth = 150;
constexpr int validUntilWidth = 120;
constexpr int statusWidth = 100;
constexpr int totalWidth = 100;

QString rowKey(const QuotationView& quotation)
{
    // select() finds the chosen row by comparing its objectName with this key, so the key must
    // stay unique per quotation.
    return QStringLiteral("quotation-") + QString::fromStdString(quotation.id());
}

// The number or the customer's name, as the quotation has it: each reads in its own direction
// ("12/A" stays so in Arabic), on the side the page puts it.
ThemedText* nameCell(const QString& text, TextRole role, int width = 0)
{
    ThemedText* cell = listCell(text, role, width);
    cell->setOwnDirection(true);
    return cell;
}

ThemedText* totalText(const QuotationView& quotation, TextRole role)
{
    // A quotation without a total shows unreadQuotationValue() in its place, so a missing amount
    // is not mistaken for zero.
    const auto& amount = quotation.shown.total;
    auto* total = numberText(amount ? formattedAmount(*amount) : unreadQuotationValue(), role);
    total->setObjectName(QStringLiteral("quotation-row-total"));
    return total;
}

void fillTableRow(ListRow* row, const AppLocalizations& l, const QuotationView& quotation,
                  const core::CalendarDate& today)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    layout->addWidget(nameCell(quotationNumber(quotation), TextRole::titleSmall, numberWidth));
    layout->addWidget(
        nameCell(quotationCustomer(quotation).value_or(QString()), TextRole::bodyMedium), 1);
    layout->addWidget(listCell(ltrIsolated(quotationValidUntil(quotation)), TextRole::bodyMedium,
                               validUntilWidth));
    // The day comes from the caller, so the whole list is judged against one date even if midnight
    // passes while it is being built.
    const bool expired = quotationExpired(quotation, today);
    auto* status =
        listCell(expired ? l.quotationExpired() : l.quotationValid(), TextRole::bodyMedium,
                 statusWidth, expired ? ColorRef::role(&ColorScheme::error) : ColorRef{});
    status->setObjectName(QStringLiteral("quotation-row-status"));
    layout->addWidget(status);
    auto* total = totalText(quotation, TextRole::bodyMedium);
    total->setFixedWidth(totalWidth);
    total->setAlignment(Qt::AlignTrailing);
    layout->addWidget(total);
    row->contentAdded(44);
}

void fillCard(ListRow* row, const AppLocalizations& l, const QuotationView& quotation,
              const core::CalendarDate& today, bool roomy)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    if (roomy)
        layout->addWidget(new ThemedIcon(appIcon(Icon::billPage), 24,
                                         ColorRef::role(&ColorScheme::onSurfaceVariant)),
                          0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        nameCell(quotationNumber(quotation), roomy ? TextRole::titleMedium : TextRole::titleSmall));
    const bool expired = quotationExpired(quotation, today);
    // A card has no status column: the subtitle line takes its place and turns to the error colour
    // once the quotation has expired.
    auto* subtitle =
        listCell(quotationSubtitle(l, quotation, today), TextRole::bodySmall, 0,
                 ColorRef::role(expired ? &ColorScheme::error : &ColorScheme::onSurfaceVariant));
    subtitle->setObjectName(QStringLiteral("quotation-row-subtitle"));
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    layout->addWidget(totalText(quotation, TextRole::titleMedium), 0, Qt::AlignVCenter);
    row->contentAdded(roomy ? 72 : 60);
}

// A text centred in the free space of its box.
QWidget* centred(ThemedText* text)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
    text->setAlignment(Qt::AlignHCenter);
    // Zero lifts the line limit, so a long translation wraps instead of being cut.
    text->setMaxLines(0);
    return box;
}

} // namespace

QuotationsScreen::QuotationsScreen(Providers& providers, QWidget* parent)
    : AdaptiveView(providers, parent)
{
    setObjectName(QStringLiteral("quotations-screen"));

    m_page = new QWidget;
    const ListPageKeys keys{
        .search = QStringLiteral("quotations-search"),
        .status = QStringLiteral("quotation-status"),
        .segments = {QStringLiteral("all"), QStringLiteral("valid"), QStringLiteral("expired")},
        .list = QStringLiteral("quotations")};
    // The segment's index is cast straight to QuotationStatus and back. The keys above, the labels
    // in setTexts() and the enum's values must therefore keep one order: all, valid, expired.
    m_list = makeListPage(
        m_page, keys, static_cast<std::size_t>(m_status),
        [this](std::size_t segment) { chooseStatus(static_cast<QuotationStatus>(segment)); },
        [this](int key) { return stepTable(key); });
    connect(m_list.search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text;
        showList();
    });
    connect(m_list.search, &QLineEdit::returnPressed, this, &QuotationsScreen::submitSearch);

    auto* pageColumn = new QVBoxLayout(m_page);
    pageColumn->setSpacing(12);
    // placeFilters() fetches this grid as item 0 of the page's layout and casts it unchecked, so
    // it has to stay the first thing added. It is empty until the first arrange().
    pageColumn->addLayout(new QGridLayout);
    pageColumn->addLayout(m_list.body, 1);
    // The table's columns would otherwise hold the window wider than 1,000 pixels beside the
    // pane: the window could neither fit a 1024-pixel display nor narrow to the touch layouts.
    m_page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_divider = listDivider(true);
    m_pane = new PaneSurface;
    m_pane->setFixedWidth(paneWidth);
    new QVBoxLayout(m_pane);
    m_pane->layout()->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_page, 1);
    row->addWidget(m_divider);
    row->addWidget(m_pane);

    setTexts(AppLocalizations::of(this));
    // New data replaces the list and an error empties it. With neither, m_quotations stays as it
    // was: unset on first loading, so the loading page shows, or the previous list during a
    // reload.
    const auto follow = [this] {
        const auto& value = this->providers().read(quotationsProvider);
        if (const auto* quotations = value.dataOrNull())
            m_quotations = *quotations;
        else if (value.hasError())
            m_quotations = std::vector<QuotationView>{};
        showList();
    };
    m_quotationChanges = providers.listen(quotationsProvider, follow);
    m_dayChanges = providers.listen(quotationTodayProvider, [this] { dayChanged(); });
    // Takes what the provider already holds, without waiting for its next change.
    follow();
}

QuotationsScreen::~QuotationsScreen() = default;

void QuotationsScreen::changeEvent(QEvent* event)
{
    AdaptiveView::changeEvent(event);
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange) {
        // The texts come first because refitFilters() measures the search hint, whose width
        // depends on the language. The rows and the pane are rebuilt since their texts were fixed
        // when they were made.
        setTexts(AppLocalizations::of(this));
        refitFilters();
        showList();
        showPane();
    }
}

void QuotationsScreen::setTexts(const AppLocalizations& l)
{
    m_list.search->setPlaceholderText(l.quotationsSearchLabel());
    m_list.search->setAccessibleName(l.quotationsSearchLabel());
    const QString labels[] = {l.filterAll(), l.quotationValid(), l.quotationExpired()};
    // The loop runs over the segments but reads from labels, so there must be no more segments
    // than the three labels.
    for (std::size_t i = 0; i < m_list.statusSegments.size(); ++i)
        m_list.statusSegments[i]->setText(labels[i]);
    m_list.empty->setText(l.noQuotations());
    QHBoxLayout* header = m_list.table->resetHeader();
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    // These cells repeat the widths, the order and the stretched customer column of
    // fillTableRow(). A change to one has to be made in the other, or the headings no longer stand
    // over their columns.
    header->addWidget(listCell(l.columnNumber(), TextRole::labelMedium, numberWidth, muted));
    header->addWidget(listCell(l.columnCustomer(), TextRole::labelMedium, 0, muted), 1);
    header->addWidget(
        listCell(l.columnValidUntil(), TextRole::labelMedium, validUntilWidth, muted));
    header->addWidget(listCell(l.columnStatus(), TextRole::labelMedium, statusWidth, muted));
    auto* total = listCell(l.total(), TextRole::labelMedium, totalWidth, muted);
    total->setAlignment(Qt::AlignTrailing);
    header->addWidget(total);
}

core::CalendarDate QuotationsScreen::today()
{
    // Reading also refreshes m_day, which dayChanged() relies on to tell a new day from the old
    // one.
    if (const auto* day = providers().read(quotationTodayProvider).dataOrNull())
        m_day = *day;
    // A day computed again at midnight must not flash the device's day meanwhile.
    if (!m_day)
        return quotationToday(providers());
    return *m_day;
}

void QuotationsScreen::dayChanged()
{
    // today() overwrites m_day, so the old value is copied first. An equal day means that the
    // provider is still computing or came back with the same date; returning then spares the pane
    // a rebuild that would lose its state. While m_day was unset the comparison fails and the
    // screen is redrawn.
    const std::optional<core::CalendarDate> before = m_day;
    if (today() == before)
        return;
    showList();
    showPane();
}

bool QuotationsScreen::twoPane() const
{
    return windowLayout().width == LayoutClass::expanded;
}

void QuotationsScreen::arrange(const WindowLayout& layout)
{
    const bool phone = layout.layout == SellLayout::phone;
    const bool desktop = layout.layout == SellLayout::desktop;
    const int margin = phone ? 16 : 24;
    // The margins are set before the filters are placed because filtersFitOneRow() subtracts them
    // from the width.
    m_page->layout()->setContentsMargins(margin, margin, margin, margin);
    placeFilters(desktop && filtersFitOneRow());
    // Outside the desktop layout the segments get a height of at least 48 for touch; zero gives
    // them back their natural height.
    for (QPushButton* segment : m_list.statusSegments)
        segment->setMinimumHeight(desktop ? 0 : 48);
    m_divider->setVisible(twoPane());
    m_pane->setVisible(twoPane());
    showList();
    showPane();
}

bool QuotationsScreen::filtersFitOneRow() const
{
    const QMargins margins = m_page->layout()->contentsMargins();
    // Worked out from the screen's own width, because arrange() asks before it has shown or hidden
    // the pane. With two panes, margins of 24 and a width of 1280, the list gets 1280 - 420 - 24 -
    // 24 = 812, less the divider.
    const int listWidth = width() - (twoPane() ? paneWidth + m_divider->sizeHint().width() : 0) -
        margins.left() - margins.right();
    const int spacing = 12;
    return wholeHintWidth(*m_list.search) + spacing + m_list.statusChoice->sizeHint().width() <=
        listWidth;
}

void QuotationsScreen::placeFilters(bool oneRow)
{
    m_filtersInOneRow = oneRow;
    auto* filters = static_cast<QGridLayout*>(m_page->layout()->itemAt(0)->layout());
    // Both widgets leave their old cells before they get new ones. removeWidget() takes them out
    // of the layout without deleting or hiding them.
    filters->removeWidget(m_list.search);
    filters->removeWidget(m_list.statusChoice);
    filters->setSpacing(12);
    filters->addWidget(m_list.search, 0, 0);
    // In one row the choice goes to cell (0, 1) beside the search; otherwise to (1, 0) beneath it.
    // Column 0 stretches, so the search takes the spare width.
    filters->addWidget(m_list.statusChoice, oneRow ? 0 : 1, oneRow ? 1 : 0, Qt::AlignLeading);
    filters->setColumnStretch(0, 1);
}

void QuotationsScreen::refitFilters()
{
    // This runs on every resize, so the grid is touched only when the answer differs from the
    // placement in use. arrange() places the filters unconditionally, as it also applies new
    // margins.
    const bool oneRow = windowLayout().layout == SellLayout::desktop && filtersFitOneRow();
    if (oneRow != m_filtersInOneRow)
        placeFilters(oneRow);
}

void QuotationsScreen::resizeEvent(QResizeEvent* event)
{
    AdaptiveView::resizeEvent(event);
    refitFilters();
}

std::vector<QuotationView> QuotationsScreen::listed()
{
    // Empty while loading as well as when nothing matches; showList() tells the two apart by
    // m_quotations.
    if (!m_quotations)
        return {};
    return filteredQuotations(*m_quotations, m_query, m_status, today());
}

void QuotationsScreen::showList()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const core::CalendarDate today = this->today();
    const std::vector<QuotationView> quotations = listed();
    const SellLayout layout = windowLayout().layout;
    const bool desktop = layout == SellLayout::desktop;
    // Both containers are cleared although one is filled, so a switch between table and cards
    // leaves no outdated rows in the other.
    clearRows(m_list.tableRows);
    clearRows(m_list.cardRows);
    QWidget* rows = desktop ? m_list.tableRows : m_list.cardRows;
    auto* column = static_cast<QVBoxLayout*>(rows->layout());
    const bool roomy = layout == SellLayout::tablet;
    column->setSpacing(desktop ? 0 : (roomy ? 8 : 4));
    for (const QuotationView& quotation : quotations) {
        // The quotation is captured by value: the vector it comes from ends with this function,
        // while the row can be clicked much later.
        auto* row =
            new ListRow(rowKey(quotation), !desktop, [this, quotation] { open(quotation); });
        if (desktop)
            fillTableRow(row, l, quotation, today);
        else
            fillCard(row, l, quotation, today, roomy);
        // A card is marked as selected only beside a pane; without one, a choice opens a dialog
        // and leaves nothing in view for the mark to refer to.
        row->setSelected(m_selected && m_selected->id() == quotation.id() &&
                         (desktop || twoPane()));
        column->addWidget(row);
    }
    column->addStretch(1);
    // Loading is tested first, since listed() returns an empty vector then too and would pass for
    // a search without results.
    if (!m_quotations)
        m_list.body->setCurrentWidget(m_list.loading);
    else if (quotations.empty())
        m_list.body->setCurrentIndex(1);
    else
        m_list.body->setCurrentWidget(desktop ? static_cast<QWidget*>(m_list.table) : m_list.cards);
}

void QuotationsScreen::showPane()
{
    // The pane's own close callback arrives here through select(), so the widget being replaced
    // may still be in the middle of its handler. It is handed to retire() and not deleted on the
    // spot.
    if (m_paneShown) {
        m_pane->layout()->removeWidget(m_paneShown);
        retire(m_paneShown);
        m_paneShown = nullptr;
    }
    // Only two panes hold the quotation here; a narrower window has no pane form.
    if (!twoPane())
        return;
    // m_selected is kept while the window is too narrow for a pane, so widening it again brings
    // the same quotation back.
    if (m_selected) {
        m_paneShown = new QuotationPane(
            providers(), *m_selected, today(), [this] { select(std::nullopt); }, m_pane);
    } else {
        auto* hint =
            new ThemedText(AppLocalizations::of(this).chooseQuotation(), TextRole::bodyMedium,
                           ColorRef::role(&ColorScheme::onSurfaceVariant));
        hint->setObjectName(QStringLiteral("choose-quotation"));
        m_paneShown = centred(hint);
    }
    m_pane->layout()->addWidget(m_paneShown);
    m_paneShown->show();
}

void QuotationsScreen::chooseStatus(QuotationStatus status)
{
    m_status = status;
    showList();
}

void QuotationsScreen::submitSearch()
{
    // Return opens the first match, in the order listed() gives, and does nothing while the list
    // is loading or empty.
    const auto quotations = listed();
    if (quotations.empty())
        return;
    open(quotations.front());
    // The focus moves to the table once the current key event is finished, so the arrows can go on
    // from the opened row. With the table as context, the call is dropped if the table is
    // destroyed first.
    if (twoPane() && windowLayout().layout == SellLayout::desktop)
        QTimer::singleShot(0, m_list.table,
                           [table = m_list.table] { table->setFocus(Qt::OtherFocusReason); });
}

void QuotationsScreen::select(const std::optional<QuotationView>& quotation)
{
    // The pane is keyed by the quotation: choosing the one shown keeps its state.
    const bool same = quotation && m_selected && quotation->id() == m_selected->id();
    // Replaced only after `same` has compared the old selection. For the same id the new copy is
    // stored, but the pane is left standing.
    m_selected = quotation;
    const bool desktop = windowLayout().layout == SellLayout::desktop;
    QWidget* rows = desktop ? m_list.tableRows : m_list.cardRows;
    // The rows are marked in place and not rebuilt through showList(): a click reaches this code
    // from the row's own handler, and a rebuild would replace that row while it runs.
    for (auto* row : rows->findChildren<ListRow*>(QString(), Qt::FindDirectChildrenOnly)) {
        const bool chosen = quotation && row->objectName() == rowKey(*quotation);
        row->setSelected(chosen && (desktop || twoPane()));
        if (chosen && desktop)
            m_list.table->ensureVisible(row);
    }
    if (!same)
        showPane();
}

void QuotationsScreen::open(const QuotationView& quotation)
{
    if (twoPane()) {
        select(quotation);
        return;
    }
    auto* dialog = new QuotationDialog(this, providers(), quotation, today(),
                                       windowLayout().layout == SellLayout::phone);
    dialog->openModal();
}

bool QuotationsScreen::stepTable(int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    // The position is looked up by id in the filtered list. With three rows and the second
    // selected, Down passes (3, 1, true) to steppedRow(). A selection that the search or the
    // status has filtered out counts as no position.
    const auto quotations = listed();
    const auto at = m_selected
        ? std::ranges::find_if(quotations,
                               [&](const QuotationView& q) { return q.id() == m_selected->id(); })
        : quotations.end();
    const auto row = steppedRow(
        quotations.size(),
        at == quotations.end() ? std::nullopt
                               : std::optional(static_cast<std::size_t>(at - quotations.begin())),
        key == Qt::Key_Down);
    if (!row)
        return false;
    select(quotations[*row]);
    return true;
}

} // namespace pos::app
