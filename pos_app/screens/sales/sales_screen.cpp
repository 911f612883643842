// The sales history screen: filters, the table or the cards, the summary and the sale pane.
#include "pos_app/screens/sales/sales_screen.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/sales/sale_view.h"
#include "pos_app/screens/sales/sales_list_rows.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/themed_text.h"
#include "pos_app/ui/whole_hint_width.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pos::app {

// Shows the sales history for a live search and fits its filters, list and sale pane to the
// window's width. A search subscribes to its sales; each change stores them unfiltered, refreshes
// the register choice and then redraws the list, the summary and the pane. The status and register
// filters apply to the stored sales at every redraw, so changing them needs no new query. Placing
// the layout comes before drawing, since the drawing reads the placed layout to choose between
// table and cards. The selection is kept by id, apart from the rows, and outlives refills, filters
// and layout changes.
SellLayout salesLayoutFor(int width)
{
    if (width < 600)
        return SellLayout::phone;
    if (width < SalesScreen::wideFrom)
        return SellLayout::tablet;
    return SellLayout::desktop;
}

SalesScreen::SalesScreen(Providers& providers, QWidget* parent)
    : QWidget(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("sales-screen"));
    const AppLocalizations l = AppLocalizations::of(this);

    m_page = new QWidget;
    // The segments stand in the order of SaleStatus, because a segment's index is cast to that
    // enum and back.
    const ListPageKeys keys{
        .search = QStringLiteral("sales-search"),
        .status = QStringLiteral("sale-status"),
        .segments = {QStringLiteral("all"), QStringLiteral("completed"), QStringLiteral("voided")},
        .list = QStringLiteral("sales")};
    m_list = makeListPage(
        m_page, keys, static_cast<std::size_t>(m_status),
        [this](std::size_t segment) { chooseStatus(static_cast<SaleStatus>(segment)); },
        [this](int key) { return stepTable(key); });
    const auto openSale = [this](const std::string& saleId) { open(saleId); };
    // Table and cards have rows of their own over the same sales; showList fills one set and
    // empties the other.
    m_tableRows = std::make_unique<SaleRows>(m_list.tableRows, openSale);
    m_cards = std::make_unique<SaleRows>(m_list.cardRows, openSale);
    m_list.search->setPlaceholderText(l.salesSearchLabel());
    m_list.search->setAccessibleName(l.salesSearchLabel());
    connect(m_list.search, &QLineEdit::textChanged, this, &SalesScreen::search);
    connect(m_list.search, &QLineEdit::returnPressed, this, &SalesScreen::submitSearch);
    m_registers = new QComboBox;
    m_registers->setObjectName(QStringLiteral("sales-register"));
    m_registers->hide();
    // The signal activated comes only from the user's choice, so setting the index in
    // showRegisters does not come back as a new filter.
    connect(m_registers, &QComboBox::activated, this, &SalesScreen::chooseRegister);

    m_summary = new ThemedText(QString(), TextRole::bodyMedium);
    m_summary->setObjectName(QStringLiteral("sales-summary"));

    auto* pageColumn = new QVBoxLayout(m_page);
    pageColumn->setContentsMargins(16, 16, 16, 8);
    pageColumn->setSpacing(12);
    auto* filters = new QGridLayout;
    filters->setSpacing(12);
    // The filters must stay the first item of the page's column: placeLayout and filtersFitOneRow
    // fetch them with itemAt(0) and cast the result to a grid.
    pageColumn->addLayout(filters);
    pageColumn->addWidget(m_summary);
    pageColumn->addLayout(m_list.body, 1);

    // The table's columns would otherwise hold the window wider than 1,000 pixels beside the
    // pane: the window could neither fit a 1024-pixel display nor narrow to the touch layouts.
    m_page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    m_divider = listDivider(true);
    // A parent from the start: the pane reads its texts in the language of its window as it is
    // built.
    m_pane = new SalePane(m_providers, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_page, 1);
    row->addWidget(m_divider);
    row->addWidget(m_pane);

    // Without an event this only sets the texts and the table's header, which the placing below
    // measures and fills. The empty search comes last, as its answer may place the layout and draw
    // the list again.
    changeEvent(nullptr);
    placeLayout();
    search(QString());
}

// SaleRows is a complete type here, as the unique pointers need in order to delete the rows.
SalesScreen::~SalesScreen() = default;

void SalesScreen::changeEvent(QEvent* event)
{
    if (event)
        QWidget::changeEvent(event);
    // A null event is the constructor's call and goes on; of the real events, only a change of
    // language or locale does.
    if (event && event->type() != QEvent::LocaleChange && event->type() != QEvent::LanguageChange)
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    m_list.search->setPlaceholderText(l.salesSearchLabel());
    const QString labels[] = {l.filterAll(), l.saleCompleted(), l.saleVoided()};
    for (std::size_t i = 0; i < m_list.statusSegments.size(); ++i)
        m_list.statusSegments[i]->setText(labels[i]);
    m_list.empty->setText(l.noSales());
    setTableHeader(l);
    // Another language's hint may no longer fit beside the choices.
    if (event)
        placeLayout();
}

void SalesScreen::setTableHeader(const AppLocalizations& l)
{
    QHBoxLayout* row = m_list.table->resetHeader();
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    // The same order as SaleRow::cells(), since header and rows are measured and given widths by
    // column index.
    const QString labels[] = {l.columnNumber(), l.settingsRegister(), l.columnDate(),
                              l.columnStatus(), l.total()};
    SaleCells cells{};
    for (std::size_t c = 0; c < saleColumnCount; ++c) {
        ThemedText* cell = listCell(labels[c], TextRole::labelMedium, 0, muted);
        cell->setToolTip(labels[c]);
        row->addWidget(cell);
        cells[c] = cell;
    }
    static_cast<ThemedText*>(cells.back())->setAlignment(Qt::AlignTrailing);
    row->addStretch(1);
    // The rows keep pointers to the header's cells, so the new ones must be handed over each time
    // the header is made again.
    m_tableRows->useHeader(cells);
}

void SalesScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeLayout();
}

bool SalesScreen::wide() const
{
    // The same bound as the desktop layout in salesLayoutFor, but taken from the present width,
    // while m_layout holds what was last placed.
    return width() >= wideFrom;
}

void SalesScreen::placeLayout()
{
    const SellLayout layout = salesLayoutFor(width());
    const bool desktop = layout == SellLayout::desktop;
    const bool oneRow = desktop && filtersFitOneRow();
    // The property forces the first placing even if the layout equals the member's initial value;
    // without it the filters would never enter the grid.
    const bool changed =
        layout != m_layout || oneRow != m_filtersInOneRow || !m_page->property("placed").toBool();
    m_layout = layout;
    m_filtersInOneRow = oneRow;
    m_page->setProperty("placed", true);
    m_divider->setVisible(wide());
    m_pane->setVisible(wide());
    if (!changed) {
        // The filters stay where they are, but the pane may just have been shown or hidden, so the
        // list, its marks and the pane are still brought up to date.
        showList();
        return;
    }
    // The desktop puts the filters in one row where they fit; else, as on touch layouts, the
    // search goes above the choices.
    auto* filters = static_cast<QGridLayout*>(m_page->layout()->itemAt(0)->layout());
    for (QWidget* part : {static_cast<QWidget*>(m_list.search), m_list.statusChoice,
                          static_cast<QWidget*>(m_registers)})
        filters->removeWidget(part);
    const bool phone = layout == SellLayout::phone;
    // In one row the parts take columns 0, 1 and 2. Otherwise the search spans all three columns,
    // with the status at row 1 and the register beside it, or at row 2 on a phone.
    filters->addWidget(m_list.search, 0, 0, 1, oneRow ? 1 : 3);
    filters->addWidget(m_list.statusChoice, oneRow ? 0 : 1, oneRow ? 1 : 0);
    // A phone has no room for the register beside the status segments: it goes below them.
    filters->addWidget(m_registers, oneRow ? 0 : (phone ? 2 : 1), oneRow ? 2 : (phone ? 0 : 1),
                       Qt::AlignLeading);
    // Spare width goes to the search in one row; otherwise to the last column, which keeps the
    // choices at the leading side.
    filters->setColumnStretch(0, oneRow ? 1 : 0);
    filters->setColumnStretch(2, oneRow ? 0 : 1);
    for (QPushButton* segment : m_list.statusSegments)
        segment->setMinimumHeight(desktop ? 0 : 48);
    showList();
}

bool SalesScreen::filtersFitOneRow() const
{
    const QMargins margins = m_page->layout()->contentsMargins();
    // Reckoned from the screen's width, because placeLayout asks before it shows or hides the
    // pane. With a width of 1200, a divider of 1 and margins of 16, the room is 1200 - 421 - 32 =
    // 747: a search of 300 and a status of 250 need 562 and fit, but a register of 200 raises that
    // to 774 and they do not.
    const int listWidth = width() -
        (wide() ? SalePane::paneWidth + m_divider->sizeHint().width() : 0) - margins.left() -
        margins.right();
    const int spacing = static_cast<QGridLayout*>(m_page->layout()->itemAt(0)->layout())->spacing();
    int needed = wholeHintWidth(*m_list.search) + spacing + m_list.statusChoice->sizeHint().width();
    // isHidden tells whether the choice itself was hidden; isVisible would also be false while the
    // window is not yet shown.
    if (!m_registers->isHidden())
        needed += spacing + m_registers->sizeHint().width();
    return needed <= listWidth;
}

void SalesScreen::search(const QString& text)
{
    // The list matches trimmed text regardless of case, so equal searches share one live list.
    m_query = text.trimmed().toLower().toStdString();
    const auto& provider = recentSalesProvider(m_query);
    // Keeps one subscription, to the current query. The query must be stored first, since
    // salesChanged looks up its sales by it.
    m_salesChanges = m_providers.listen(provider, [this] { salesChanged(); });
    // Reads at once, so sales already loaded for this query appear without waiting for a change.
    salesChanged();
}

void SalesScreen::salesChanged()
{
    // There are three outcomes: data replaces the sales, an error without data leaves an empty
    // list, and loading changes nothing. Until the first answer m_sales stays unset, which
    // showList shows as loading.
    const auto& value = m_providers.read(recentSalesProvider(m_query));
    // While a new search loads, the rows of the last one stay rather than flash away.
    if (const auto* sales = value.dataOrNull())
        m_sales = *sales;
    else if (value.hasError())
        m_sales = std::vector<SaleSummary>{};
    // Taken from the unfiltered sales, so that choosing one register does not remove the others
    // from the choice.
    const std::vector<std::string> names =
        m_sales ? registerNames(*m_sales) : std::vector<std::string>{};
    // A register filter whose choice is gone would hide every sale with no way back.
    if (m_register && (names.size() < 2 || std::ranges::find(names, *m_register) == names.end()))
        m_register.reset();
    // Runs after a vanished register is dropped, because it selects the item from m_register and
    // may itself place the layout and draw the list.
    showRegisters(names);
    showList();
}

void SalesScreen::showRegisters(const std::vector<std::string>& names)
{
    const bool wasHidden = m_registers->isHidden();
    // With fewer than two names a choice would filter nothing.
    m_registers->setVisible(names.size() >= 2);
    // The register choice takes room in the filters' row.
    if (wasHidden != m_registers->isHidden())
        placeLayout();
    // A hidden choice keeps the names it last showed: a search that lists one register between
    // two that list the same few would otherwise refill it twice.
    if (m_registers->isHidden())
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    QStringList items{l.allRegisters()};
    for (const std::string& name : names)
        items.append(QString::fromStdString(name));
    QStringList shown;
    for (int i = 0; i < m_registers->count(); ++i)
        shown.append(m_registers->itemText(i));
    // The items are made again only when they differ, so a change of sales that keeps the
    // registers leaves the box alone.
    if (shown != items) {
        m_registers->clear();
        m_registers->addItems(items);
    }
    const auto at = m_register ? std::ranges::find(names, *m_register) : names.end();
    // Item 0 stands for all registers, so names are shifted by one: the second name, at position
    // 1, is item 2.
    m_registers->setCurrentIndex(at == names.end() ? 0 : static_cast<int>(at - names.begin()) + 1);
}

std::vector<SaleSummary> SalesScreen::listed() const
{
    // Empty both before the first answer and when no sale passes; a caller that must tell them
    // apart looks at m_sales.
    if (!m_sales)
        return {};
    return filteredSales(*m_sales, SalesFilter{.status = m_status, .registerName = m_register});
}

void SalesScreen::showList()
{
    const AppLocalizations l = AppLocalizations::of(this);
    const std::vector<SaleSummary> sales = listed();
    m_summary->setVisible(m_sales && m_layout != SellLayout::phone);
    m_summary->setText(salesSummaryText(l, sales));
    const bool desktop = m_layout == SellLayout::desktop;
    if (desktop) {
        // The set not in use is emptied first, so that no two rows bear the same "sale-" name.
        m_cards->hideAll();
        m_tableRows->show(l, sales, SaleRowForm::table);
    } else {
        m_tableRows->hideAll();
        m_cards->show(l, sales,
                      m_layout == SellLayout::tablet ? SaleRowForm::tabletCard
                                                     : SaleRowForm::phoneCard);
    }
    // A card shows the selection only beside the pane that shows the sale.
    (desktop ? m_tableRows : m_cards)->select(m_selectedId, desktop || wide());
    if (!m_sales)
        m_list.body->setCurrentWidget(m_list.loading);
    else if (sales.empty())
        m_list.body->setCurrentIndex(1);
    else
        m_list.body->setCurrentWidget(desktop ? static_cast<QWidget*>(m_list.table) : m_list.cards);
    // A selected sale that the filters hide leaves the pane, but its id is kept: it shows again
    // once the filters let it through.
    const bool passes =
        m_selectedId && std::ranges::find(sales, *m_selectedId, &SaleSummary::id) != sales.end();
    if (wide())
        m_pane->setSaleId(passes ? m_selectedId : std::nullopt);
}

void SalesScreen::chooseStatus(SaleStatus status)
{
    m_status = status;
    showList();
}

void SalesScreen::chooseRegister(int index)
{
    // The names are gathered as salesChanged gathers them, so the positions match the items: index
    // 2 is names[1], and 0 or an index past the end means every register.
    const auto names = m_sales ? registerNames(*m_sales) : std::vector<std::string>{};
    if (index <= 0 || static_cast<std::size_t>(index) > names.size())
        m_register.reset();
    else
        m_register = names[static_cast<std::size_t>(index) - 1];
    showList();
}

void SalesScreen::submitSearch()
{
    const auto sales = listed();
    if (sales.empty())
        return;
    // Enter only selects the first listed sale; on a narrow window it opens no dialog, unlike a
    // tap.
    select(sales.front().id);
    if (m_layout == SellLayout::desktop)
        QTimer::singleShot(0, m_list.table,
                           [table = m_list.table] { table->setFocus(Qt::OtherFocusReason); });
}

void SalesScreen::select(const std::optional<std::string>& saleId)
{
    m_selectedId = saleId;
    const bool desktop = m_layout == SellLayout::desktop;
    // Only the marks change here; the rows hold the right sales already and need no refill.
    QWidget* row = (desktop ? m_tableRows : m_cards)->select(saleId, desktop || wide());
    if (row && desktop)
        m_list.table->ensureVisible(row);
    if (wide()) {
        const auto sales = listed();
        const bool passes =
            saleId && std::ranges::find(sales, *saleId, &SaleSummary::id) != sales.end();
        m_pane->setSaleId(passes ? saleId : std::nullopt);
    }
}

void SalesScreen::open(const std::string& saleId)
{
    // The selection is set even when a dialog shows the sale, so a window widened later has it in
    // the pane.
    select(saleId);
    if (!wide())
        (new SaleDialog(this, m_providers, saleId))->openModal();
}

bool SalesScreen::stepTable(int key)
{
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return false;
    const auto sales = listed();
    if (sales.empty())
        return false;
    // The list is not empty here, so there is an id to select. At either end the selection stays
    // where it is, and the key still counts as handled.
    select(
        steppedSelection(sales, m_selectedId, key == Qt::Key_Down ? TableKey::down : TableKey::up));
    return true;
}

} // namespace pos::app
