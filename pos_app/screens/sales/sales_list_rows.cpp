// The sales list's rows: the table's and the cards', refilled in place.
#include "pos_app/screens/sales/sales_list_rows.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/list_parts.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sales/sale_details.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/shared_text_lines.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

ColorRef statusColor(const SaleSummary& sale)
{
    return sale.voided ? ColorRef::role(&ColorScheme::error) : ColorRef{};
}

} // namespace

// One sale of the list in the form it was made for; `fill` puts another sale in it.
class SaleRow : public ListRow {
public:
    // The rows of one list lay out each text they show alike once, in `shared`.
    SaleRow(SaleRowForm form, std::function<void(const std::string&)> open,
            const std::shared_ptr<SharedTextLines>& shared)
        : ListRow(QString(), form != SaleRowForm::table, [this] { m_open(m_sale.id); }),
          m_open(std::move(open))
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 10, 16, 10);
        layout->setSpacing(12);
        if (form == SaleRowForm::table)
            makeTableCells(layout);
        else
            makeCardParts(layout, form == SaleRowForm::tabletCard);
        for (ThemedText* text : findChildren<ThemedText*>())
            text->shareLines(shared);
        contentAdded(form == SaleRowForm::table ? 44 : (form == SaleRowForm::tabletCard ? 72 : 60));
    }

    // The table's cells in column order.
    SaleCells cells() const { return {m_number, m_register, m_when, m_status, m_total}; }

    // Lists that sale from now on: its id and name at once, its texts once filled. The sale a
    // row already shows stays filled.
    void assign(const SaleSummary& sale)
    {
        if (sale == m_sale)
            return;
        m_sale = sale;
        m_filled = false;
        setObjectName(QStringLiteral("sale-") + QString::fromStdString(sale.id));
    }
    const std::string& saleId() const { return m_sale.id; }
    bool isFilled() const { return m_filled; }
    bool isEmpty() const { return isHidden() && m_sale == SaleSummary{}; }
    DateTime occurredAt() const { return m_sale.occurredAt; }
    // Shows the texts of the sale assigned; `when` are those of its time.
    void fill(const AppLocalizations& l, const SaleWhenTexts& when)
    {
        m_filled = true;
        m_number->setText(QString::fromStdString(m_sale.number));
        m_total->setText(formattedAmount(m_sale.total));
        if (m_voidedChip) {
            m_subtitle->setText(saleSubtitleText(l, m_sale.registerName, when));
            m_voidedChip->setText(l.saleVoided());
            m_voidedChip->setVisible(m_sale.voided);
            keepWholeInTooltips({m_number, m_subtitle});
            return;
        }
        m_register->setText(QString::fromStdString(m_sale.registerName));
        m_date->setText(ltrIsolated(when.date));
        m_time->setText(ltrIsolated(when.time));
        // Only when it changes: even the same colour set again repaints the cell.
        if (const QString status = m_sale.voided ? l.saleVoided() : l.saleCompleted();
            status != m_status->text()) {
            m_status->setText(status);
            m_status->setColor(statusColor(m_sale));
        }
        keepWholeInTooltips({m_number, m_register, m_date, m_time, m_status});
        holdHeights();
    }
    // Its texts are to be filled again, in another language.
    void unfill() { m_filled = false; }
    void empty()
    {
        // Rows of the form not in use are emptied again at every refill of the other.
        if (isEmpty())
            return;
        m_sale = SaleSummary{};
        m_filled = false;
        setObjectName(QString());
        setSelected(false);
        hide();
    }

private:
    // The table's cells are held at their one line's height, their widths being the columns':
    // a cell fixed in both directions takes a new text without laying its row, the list and the
    // page out again, which every refill paid for each row in sight.
    void holdHeights()
    {
        for (ThemedText* cell : {m_number, m_register, m_date, m_time, m_status, m_total})
            cell->setFixedHeight(cell->sizeHint().height());
        m_when->setFixedHeight(std::max(m_date->minimumHeight(), m_time->minimumHeight()));
    }
    // A column narrowed to fit the pane is cut; the whole text is a pointer's rest away.
    static void keepWholeInTooltips(std::initializer_list<ThemedText*> cells)
    {
        for (ThemedText* cell : cells)
            cell->setToolTip(cell->text());
    }
    void makeTableCells(QHBoxLayout* layout)
    {
        m_number = listCell(QString(), TextRole::titleSmall);
        layout->addWidget(m_number);
        m_register = listCell(QString(), TextRole::bodyMedium);
        // A name the store gave: it reads in its own direction on the page's side.
        m_register->setOwnDirection(true);
        layout->addWidget(m_register);
        m_when = new QWidget;
        auto* whenRow = new QHBoxLayout(m_when);
        whenRow->setContentsMargins(0, 0, 0, 0);
        whenRow->setSpacing(8);
        m_date = listCell(QString(), TextRole::bodyMedium);
        m_time = listCell(QString(), TextRole::bodyMedium);
        whenRow->addWidget(m_date);
        whenRow->addWidget(m_time);
        whenRow->addStretch(1);
        layout->addWidget(m_when);
        m_status = listCell(QString(), TextRole::bodyMedium);
        layout->addWidget(m_status);
        m_total = numberText(QString(), TextRole::bodyMedium);
        m_total->setAlignment(Qt::AlignTrailing);
        layout->addWidget(m_total);
        layout->addStretch(1);
    }
    void makeCardParts(QHBoxLayout* layout, bool tablet)
    {
        if (tablet)
            layout->addWidget(new ThemedIcon(appIcon(Icon::receipt), 24,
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
        m_voidedChip->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_voidedChip, 0, Qt::AlignVCenter);
        m_total = numberText(QString(), TextRole::titleMedium);
        layout->addWidget(m_total, 0, Qt::AlignVCenter);
    }

    std::function<void(const std::string&)> m_open;
    SaleSummary m_sale;
    bool m_filled = false;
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

// Calls `changed` when what of `target` is in sight may have changed: the rows scrolled, the
// viewport or the rows resized, a row moved by the layout.
class SightWatch : public QObject {
public:
    SightWatch(QObject* target, std::function<void(QEvent::Type)> changed)
        : QObject(target), m_changed(std::move(changed))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            m_changed(event->type());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QEvent::Type)> m_changed;
};

} // namespace

SaleRows::SaleRows(QWidget* holder, std::function<void(const std::string&)> open)
    : m_column(static_cast<QVBoxLayout*>(holder->layout())), m_open(std::move(open)),
      m_sharedLines(std::make_shared<SharedTextLines>())
{
    m_column->addStretch(1);
    // The rows' holder, which scrolls, and the viewport it scrolls in; a scroll bar that appears
    // narrows the rows without a change of the page.
    for (QWidget* place : {holder, holder->parentWidget()}) {
        if (!place)
            continue;
        new SightWatch(place, [this](QEvent::Type type) {
            if (fillInSight() || type == QEvent::Resize)
                fitColumns();
        });
    }
}

bool SaleRows::inSight(const SaleRow* row) const
{
    const QWidget* holder = m_column->parentWidget();
    const QWidget* viewport = holder->parentWidget();
    if (!viewport)
        return true;
    return row->geometry().intersects(QRect(-holder->pos(), viewport->size()));
}

bool SaleRows::fillIfInSight(SaleRow* row)
{
    if (!m_texts || row->isFilled() || row->isHidden() || !inSight(row))
        return false;
    row->fill(*m_texts, whenTexts(row->occurredAt()));
    return widens(row);
}

const SaleWhenTexts& SaleRows::whenTexts(DateTime when)
{
    // Held for a few pages of sales at most.
    if (m_whenTexts.size() >= 4 * StoreDocuments::recentLimit)
        m_whenTexts.clear();
    auto found = m_whenTexts.find(when);
    if (found == m_whenTexts.end())
        found = m_whenTexts.emplace(when, saleWhenTexts(*m_texts, when)).first;
    return found->second;
}

bool SaleRows::fillInSight()
{
    bool widened = false;
    for (SaleRow* row : m_rows)
        widened = fillIfInSight(row) || widened;
    return widened;
}

bool SaleRows::widens(const SaleRow* row) const
{
    if (m_form != SaleRowForm::table || !m_header)
        return false;
    const SaleCells cells = row->cells();
    for (std::size_t c = 0; c < saleColumnCount; ++c)
        if (cells[c]->sizeHint().width() > m_natural[c])
            return true;
    return false;
}

void SaleRows::useHeader(const SaleCells& header)
{
    m_header = header;
    fitColumns();
}

void SaleRows::fitColumns()
{
    if (m_form != SaleRowForm::table || !m_header)
        return;
    // Only the filled rows are measured: the others still show sales they no longer list.
    std::fill(m_natural.begin(), m_natural.end(), 0);
    const auto measure = [this](const SaleCells& cells) {
        for (std::size_t c = 0; c < saleColumnCount; ++c)
            m_natural[c] = std::max(m_natural[c], cells[c]->sizeHint().width());
    };
    measure(*m_header);
    std::vector<SaleCells> rows{*m_header};
    for (const SaleRow* row : m_rows) {
        if (row->isHidden())
            continue;
        rows.push_back(row->cells());
        if (row->isFilled())
            measure(rows.back());
    }
    // What the list shows of the rows, less their margins and the spacing between their cells,
    // as the header has them.
    const QWidget* holder = m_column->parentWidget();
    const QWidget* shown = holder->parentWidget() ? holder->parentWidget() : holder;
    const int room = shown->width() - 2 * 16 - int(saleColumnCount - 1) * 12;
    const std::vector<int> widths = fittedColumns(m_natural, 1, saleColumnCount - 1, room);
    for (const SaleCells& cells : rows)
        for (std::size_t c = 0; c < saleColumnCount; ++c)
            if (cells[c]->width() != widths[c] || cells[c]->minimumWidth() != widths[c])
                cells[c]->setFixedWidth(widths[c]);
}

void SaleRows::show(const AppLocalizations& l, const std::vector<SaleSummary>& sales,
                    SaleRowForm form)
{
    if (form != m_form) {
        for (SaleRow* row : m_rows)
            delete row;
        m_rows.clear();
        m_form = form;
    }
    if (m_texts && m_texts->localeName() != l.localeName()) {
        for (SaleRow* row : m_rows)
            row->unfill();
        m_whenTexts.clear();
    }
    m_texts = l;
    m_column->setSpacing(form == SaleRowForm::table ? 0
                                                    : (form == SaleRowForm::tabletCard ? 12 : 8));
    while (m_rows.size() < sales.size()) {
        auto* row = new SaleRow(form, m_open, m_sharedLines);
        m_column->insertWidget(static_cast<int>(m_rows.size()), row);
        m_rows.push_back(row);
        // A row the layout moves into sight.
        new SightWatch(row, [this, row](QEvent::Type) {
            if (fillIfInSight(row))
                fitColumns();
        });
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i >= sales.size()) {
            m_rows[i]->empty();
            continue;
        }
        m_rows[i]->assign(sales[i]);
        // Shown at once: rows shown by the layout only on its next pass would be missing from
        // the frame the new text is painted in.
        m_rows[i]->show();
    }
    fillInSight();
    fitColumns();
    m_sharedLines->forgetUnheld();
}

void SaleRows::hideAll()
{
    for (SaleRow* row : m_rows)
        row->empty();
}

QWidget* SaleRows::select(const std::optional<std::string>& saleId, bool marked)
{
    QWidget* selected = nullptr;
    for (SaleRow* row : m_rows) {
        const bool isIt = saleId && !row->isHidden() && row->saleId() == *saleId;
        row->setSelected(isIt && marked);
        if (isIt)
            selected = row;
    }
    return selected;
}

} // namespace pos::app
