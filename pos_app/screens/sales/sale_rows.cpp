// The sales list's rows: the table's and the cards', refilled in place.
#include "pos_app/screens/sales/sale_rows.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/sales/sale_details.h"
#include "pos_app/screens/till/list_parts.h"
#include "pos_app/screens/till/till_text.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/glyphs.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

QString moneyText(std::int64_t amount)
{
    return QString::fromStdString(core::formatMoney(amount));
}

// The default colour is returned explicitly for a completed sale, because a reused row may still
// carry the error colour of a voided one.
ColorRef statusColor(const SaleSummary& sale)
{
    return sale.voided ? ColorRef::role(&ColorScheme::error) : ColorRef{};
}

} // namespace

// One sale of the list in the form it was made for; `fill` puts another sale in it.
class SaleRow : public ListRow {
public:
    // The press handler reads `m_open` and `m_saleId` when it runs, not when it is made, so one
    // row opens whichever sale `fill` put in it last. The form decides which parts exist and
    // cannot change afterwards; `SaleRows::show` makes new rows for another form.
    SaleRow(SaleRowForm form, std::function<void(const std::string&)> open)
        : ListRow(QString(), form != SaleRowForm::table, [this] { m_open(m_saleId); }),
          m_open(std::move(open))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 10, 16, 10);
        layout->setSpacing(12);
        if (form == SaleRowForm::table)
            makeTableCells(layout);
        else
            makeCardParts(layout, form == SaleRowForm::tabletCard);
        contentAdded(form == SaleRowForm::table ? 44 : (form == SaleRowForm::tabletCard ? 72 : 60));
    }

    // The table's cells in column order.
    SaleCells cells() const { return {m_number, m_register, m_when, m_status, m_total}; }

    void fill(const AppLocalizations& l, const SaleSummary& sale)
    {
        m_saleId = sale.id;
        // `SaleRows::select` finds a row by this name, so the prefix here and there must stay the
        // same.
        setObjectName(QStringLiteral("sale-") + QString::fromStdString(sale.id));
        m_number->setText(QString::fromStdString(sale.number));
        m_total->setText(moneyText(sale.total));
        // Only cards have the chip, so its presence tells the form. The table's cells are null in
        // a card, which is why this branch returns before reaching them.
        if (m_voidedChip) {
            m_subtitle->setText(saleSubtitleText(l, sale.registerName, sale.occurredAt));
            m_voidedChip->setText(l.saleVoided());
            // Set either way on each fill, since the row may have shown a voided sale before.
            m_voidedChip->setVisible(sale.voided);
            keepWholeInTooltips({m_number, m_subtitle});
            return;
        }
        m_register->setText(QString::fromStdString(sale.registerName));
        m_date->setText(ltrIsolated(saleDateText(l, sale.occurredAt)));
        m_time->setText(ltrIsolated(saleTimeText(l, sale.occurredAt)));
        m_status->setText(sale.voided ? l.saleVoided() : l.saleCompleted());
        m_status->setColor(statusColor(sale));
        keepWholeInTooltips({m_number, m_register, m_date, m_time, m_status});
    }
    // Turns the row into a spare that stays in the list for a later `show`. The name is cleared so
    // that `select` cannot find the sale it last held, and the selection so that the mark does not
    // come back with another sale. The old texts remain in the cells, which is why `fitColumns`
    // passes over hidden rows.
    void empty()
    {
        m_saleId.clear();
        setObjectName(QString());
        setSelected(false);
        hide();
    }

private:
    // A column narrowed to fit the pane is cut; the whole text is a pointer's rest away.
    static void keepWholeInTooltips(std::initializer_list<ThemedText*> cells)
    {
        // Copies the text as it is now, so this has to run after the cells are filled.
        for (ThemedText* cell : cells)
            cell->setToolTip(cell->text());
    }
    // The order here must match `cells()` and the header's cells, because `fitColumns` pairs
    // columns by position. Date and time sit in one holder and so are measured and narrowed as a
    // single column.
    void makeTableCells(QHBoxLayout* layout)
    {
        m_number = listCell(QString(), TextRole::titleSmall);
        layout->addWidget(m_number);
        m_register = listCell(QString(), TextRole::bodyMedium);
        layout->addWidget(m_register);
        m_when = new QWidget;
        auto* whenRow = new QHBoxLayout(m_when);
        whenRow->setContentsMargins(0, 0, 0, 0);
        whenRow->setSpacing(8);
        m_date = listCell(QString(), TextRole::bodyMedium);
        m_time = listCell(QString(), TextRole::bodyMedium);
        whenRow->addWidget(m_date);
        whenRow->addWidget(m_time);
        // Takes up what the column has to spare, keeping date and time together at its start.
        whenRow->addStretch(1);
        layout->addWidget(m_when);
        m_status = listCell(QString(), TextRole::bodyMedium);
        layout->addWidget(m_status);
        m_total = numberText(QString(), TextRole::bodyMedium);
        m_total->setAlignment(Qt::AlignTrailing);
        layout->addWidget(m_total);
        // The cells get fixed widths; the stretch takes the remaining width, which would otherwise
        // be spread between them.
        layout->addStretch(1);
    }
    void makeCardParts(QHBoxLayout* layout, bool tablet)
    {
        if (tablet)
            layout->addWidget(new ThemedIcon(glyphIcon(Glyph::receipt), 24,
                                             ColorRef::role(&ColorScheme::onSurfaceVariant)),
                              0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_number = listCell(QString(), tablet ? TextRole::titleMedium : TextRole::titleSmall);
        m_subtitle = listCell(QString(), TextRole::bodySmall, 0,
                              ColorRef::role(&ColorScheme::onSurfaceVariant));
        texts->addWidget(m_number);
        texts->addWidget(m_subtitle);
        layout->addLayout(texts, 1);
        m_voidedChip = new QPushButton;
        m_voidedChip->setObjectName(QStringLiteral("sale-voided-chip"));
        m_voidedChip->setProperty("variant", QStringLiteral("chip"));
        // The chip is a button only for its looks: it gets no click handler here and stays out of
        // the keyboard's focus order.
        m_voidedChip->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_voidedChip, 0, Qt::AlignVCenter);
        m_total = numberText(QString(), TextRole::titleMedium);
        layout->addWidget(m_total, 0, Qt::AlignVCenter);
    }

    std::function<void(const std::string&)> m_open;
    // The sale the row stands for now; empty while the row is a spare.
    std::string m_saleId;
    ThemedText* m_number = nullptr;
    ThemedText* m_total = nullptr;
    // The table's cells
    ThemedText* m_register = nullptr;
    QWidget* m_when = nullptr;
    ThemedText* m_date = nullptr;
    ThemedText* m_time = nullptr;
    ThemedText* m_status = nullptr;
    // The card's parts
    ThemedText* m_subtitle = nullptr;
    QPushButton* m_voidedChip = nullptr;
};

namespace {

// Refits the table's columns whenever the rows' width changes: a scroll bar that appears
// narrows the rows without a change of the page.
class ColumnFitter : public QObject {
public:
    // The holder owns the fitter, so it goes with the widget it watches and nobody needs to keep a
    // pointer to it. The callback must stay valid for as long as that widget can be resized.
    ColumnFitter(QWidget* holder, std::function<void()> fit)
        : QObject(holder), m_fit(std::move(fit))
    {
        holder->installEventFilter(this);
    }

protected:
    // Only looks on: the event still goes to the widget. Qt has already set the new size when it
    // sends a resize, so `fit` reads the new width.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_fit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fit;
};

} // namespace

// The holder must already have a `QVBoxLayout`, since the cast does not check it, and that layout
// should be empty: rows are inserted at their own index, ahead of the stretch, which keeps them at
// the top. The parent is looked up only once, so the holder has to be in its viewport by now for
// the viewport's resizes to be followed.
SaleRows::SaleRows(QWidget* holder, std::function<void(const std::string&)> open)
    : m_column(static_cast<QVBoxLayout*>(holder->layout())), m_open(std::move(open))
{
    m_column->addStretch(1);
    // The viewport the rows are shown in (the rows' own width follows from their columns), and
    // the rows, which follow the viewport.
    new ColumnFitter(holder, [this] { fitColumns(); });
    if (holder->parentWidget())
        new ColumnFitter(holder->parentWidget(), [this] { fitColumns(); });
}

// Keeps the header's cells, not just their widths, as each fitting measures and sizes them along
// with the rows. They must live as long as the table is fitted.
void SaleRows::useHeader(const SaleCells& header)
{
    m_header = header;
    fitColumns();
}

void SaleRows::fitColumns()
{
    if (m_form != SaleRowForm::table || !m_header)
        return;
    // The header is measured like a row, so a column is never judged by its sales alone.
    // `isHidden` tells spare rows apart even while the page itself is not on screen, when
    // `isVisible` would be false for them all.
    std::vector<SaleCells> rows{*m_header};
    for (const SaleRow* row : m_rows)
        if (!row->isHidden())
            rows.push_back(row->cells());
    std::vector<int> natural(saleColumnCount, 0);
    for (const SaleCells& cells : rows)
        for (std::size_t c = 0; c < saleColumnCount; ++c)
            natural[c] = std::max(natural[c], cells[c]->sizeHint().width());
    // What the list shows of the rows, less their margins and the spacing between their cells,
    // as the header has them.
    const QWidget* holder = m_column->parentWidget();
    const QWidget* shown = holder->parentWidget() ? holder->parentWidget() : holder;
    // With five columns and 600 pixels shown, the room is 600 - 32 - 48 = 520. The 16 and 12
    // repeat the margins and spacing set in `SaleRow`, so a change there needs one here.
    const int room = shown->width() - 2 * 16 - int(saleColumnCount - 1) * 12;
    const std::vector<int> widths = fittedColumns(natural, 1, saleColumnCount - 1, room);
    // A fixed width can resize the holder, which brings `ColumnFitter` back here; leaving cells
    // that already fit alone lets that repeat come to rest. The minimum is compared too, because a
    // cell may have the right width for now without being held to it.
    for (const SaleCells& cells : rows)
        for (std::size_t c = 0; c < saleColumnCount; ++c)
            if (cells[c]->width() != widths[c] || cells[c]->minimumWidth() != widths[c])
                cells[c]->setFixedWidth(widths[c]);
}

// Rows are reused by position: after 50 sales, a list of 20 refills the first 20 and turns 30 into
// spares, and a later list of 60 makes only ten new ones.
void SaleRows::show(const AppLocalizations& l, const std::vector<SaleSummary>& sales,
                    SaleRowForm form)
{
    if (form != m_form) {
        // Deleting a widget also takes it out of its layout, so the stretch is all that remains
        // and the new rows are inserted from index 0.
        for (SaleRow* row : m_rows)
            delete row;
        m_rows.clear();
        m_form = form;
    }
    m_column->setSpacing(form == SaleRowForm::table ? 0
                                                    : (form == SaleRowForm::tabletCard ? 12 : 8));
    while (m_rows.size() < sales.size()) {
        auto* row = new SaleRow(form, m_open);
        m_column->insertWidget(static_cast<int>(m_rows.size()), row);
        m_rows.push_back(row);
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i >= sales.size()) {
            m_rows[i]->empty();
            continue;
        }
        m_rows[i]->fill(l, sales[i]);
        // Shown at once: rows shown by the layout only on its next pass would be missing from
        // the frame the new text is painted in.
        m_rows[i]->show();
    }
    // Comes last because the widths depend on the new texts and on which rows are hidden.
    fitColumns();
}

// The rows are kept, so the next `show` in the same form refills them instead of making new ones.
void SaleRows::hideAll()
{
    for (SaleRow* row : m_rows)
        row->empty();
}

// Goes through all the rows, so the previous mark is removed along the way. The row is returned
// even when `marked` is false; the result is null when there is no id or no row shows that sale.
QWidget* SaleRows::select(const std::optional<std::string>& saleId, bool marked)
{
    QWidget* selected = nullptr;
    const QString name =
        saleId ? QStringLiteral("sale-") + QString::fromStdString(*saleId) : QString();
    for (SaleRow* row : m_rows) {
        // The id is tested first: without one, the spare rows, whose names are cleared, would
        // count as matches.
        const bool isIt = saleId && row->objectName() == name;
        row->setSelected(isIt && marked);
        if (isIt)
            selected = row;
    }
    return selected;
}

} // namespace pos::app
