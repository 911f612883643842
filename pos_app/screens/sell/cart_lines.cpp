// The cart's table and touch list.
#include "pos_app/screens/sell/cart_lines.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/adaptive_view.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sell/cart_column_layout.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

constexpr int quantityWidth = 112;
constexpr int priceWidth = 76;
constexpr int tableTotalWidth = 84;
constexpr int listTotalWidth = 80;

QString money(std::int64_t amount)
{
    return formattedAmount(amount);
}

// What a row shows of its line. The table puts the quantity and the price in columns and the
// discount under the name; the list says all three under the name.
struct LineLook {
    QString name;
    QString detail;
    QString lot; // empty: no batch line
    QString quantity;
    QString price;
    QString total;

    bool operator==(const LineLook&) const = default;
};

LineLook lookOf(const AppLocalizations& l, const core::CartItem& item, std::size_t i,
                const std::optional<core::PricedCart>& priced, bool table)
{
    LineLook look;
    look.name = QString::fromStdString(item.productName());
    look.lot = item.lot() ? lotLabel(l, *item.lot()) : QString();
    look.total = ltrIsolated(priced ? money(priced->lines[i].lineTotal) : QStringLiteral("\u2014"));
    const QString discount =
        item.lineDiscount() ? discountLabel(l, *item.lineDiscount()) : QString();
    if (table) {
        look.detail = discount;
        look.quantity = formatQuantity(item.quantity());
        look.price = ltrIsolated(money(item.unitPrice()));
        return look;
    }
    QStringList subtitle{l.lineQuantity({.quantity = ltrIsolated(formatQuantity(item.quantity())),
                                         .price = ltrIsolated(money(item.unitPrice()))})};
    if (!discount.isEmpty())
        subtitle << discount;
    look.detail = subtitle.join(QStringLiteral(" \u00b7 "));
    return look;
}

// Setting a text lays its row out again, so an unchanged one is left alone.
void setShown(ThemedText* text, const QString& shown)
{
    if (text->text() != shown)
        text->setText(shown);
}

// Hidden while it has nothing to say.
void setPresent(ThemedText* text, const QString& shown)
{
    setShown(text, shown);
    if (text->isHidden() != shown.isEmpty())
        text->setVisible(!shown.isEmpty());
}

ThemedText* lineText(TextRole role, ColorRef color = {})
{
    auto* made = new ThemedText(QString(), role, color);
    made->setMaxLines(1);
    return made;
}

ThemedText* mutedText(TextRole role)
{
    return lineText(role, ColorRef::role(&ColorScheme::onSurfaceVariant));
}

ThemedText* numberCell(TextRole role, int width)
{
    auto* cell = numberText(QString(), role);
    cell->setFixedWidth(width);
    cell->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return cell;
}

QToolButton* stepButton(const QString& key, Icon glyph, const QString& tip, int size,
                        std::function<void()> onClick)
{
    auto* button = new QToolButton;
    button->setObjectName(key);
    setButtonIcon(button, glyph, size);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button, std::move(onClick));
    return button;
}

QWidget* headingRow(const AppLocalizations& l)
{
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    auto* item = mutedText(TextRole::labelMedium);
    item->setText(l.columnItem());
    row->addWidget(item, 1);
    const std::pair<QString, int> columns[] = {{l.columnQuantity(), quantityWidth},
                                               {l.priceLabel(), priceWidth},
                                               {l.total(), tableTotalWidth}};
    bool first = true;
    for (const auto& [label, width] : columns) {
        auto* cell = mutedText(TextRole::labelMedium);
        cell->setText(label);
        cell->setFixedWidth(width);
        cell->setAlignment(first ? Qt::AlignCenter : Qt::AlignTrailing);
        first = false;
        row->addWidget(cell);
    }
    return head;
}

// Keeps the headings as wide as the lines' viewport and over it: the scroll bar, and the gap
// beside it, narrow the lines on their end side (the left one right to left), and the headings
// with them, so each heading stays over its column.
class OverViewport : public QObject {
public:
    OverViewport(QWidget* headings, QAbstractScrollArea* lines)
        : QObject(headings), m_headings(headings), m_lines(lines)
    {
        lines->viewport()->installEventFilter(this);
        // The scroll bar shows or hides once its range has changed, later in the loop.
        connect(lines->verticalScrollBar(), &QScrollBar::rangeChanged, this, &OverViewport::follow,
                Qt::QueuedConnection);
        follow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
            follow();
        return false;
    }

private:
    void follow()
    {
        // A layout's margins stand on the sides they name in either direction, as the
        // viewport's place does.
        const QRect viewport = m_lines->viewport()->geometry();
        const QMargins insets(viewport.left(), 0, m_lines->width() - viewport.right() - 1, 0);
        if (m_headings->layout()->contentsMargins() != insets)
            m_headings->layout()->setContentsMargins(insets);
    }

    QWidget* m_headings;
    QAbstractScrollArea* m_lines;
};

} // namespace

// One line: taps open its discount; a secondary click (or a touch press held, which the
// platform reports the same way) opens the menu or the batch choice. Its place in the cart is
// fixed; what it shows is refilled.
class LineRow : public Tappable {
public:
    LineRow(const AppLocalizations& l, std::size_t index, bool table,
            const CartLineActions& actions)
        : Tappable([tapped = actions.tapped, index] { tapped(index); }, 0), m_index(index),
          m_table(table), m_actions(actions)
    {
        const QString number = QString::number(index);
        setObjectName(QStringLiteral("cart-row-") + number);
        setProperty("selected", false);
        auto* layout = new QHBoxLayout(this);
        layout->setSpacing(8);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(table ? 0 : 2);
        // Two lines of one product (the unit and its box) differ only at their names' ends: a
        // name is never cut, it wraps onto as many lines as it takes (and is in the tooltip).
        m_name = lineText(table ? TextRole::bodyMedium : TextRole::bodyLarge);
        m_name->setObjectName(QStringLiteral("cart-name-") + number);
        m_name->setMaxLines(0);
        m_name->setOwnDirection(true);
        m_detail = mutedText(table ? TextRole::bodySmall : TextRole::bodyMedium);
        m_lot = mutedText(TextRole::bodySmall);
        m_lot->setMaxLines(0); // the batch and its expiry, whole
        m_detail->setMaxLines(2);
        m_lot->setObjectName(QStringLiteral("cart-lot-") + number);
        for (ThemedText* shown : {m_name, m_detail, m_lot})
            texts->addWidget(shown);
        m_lot->hide();
        layout->addLayout(texts, 1);
        layout->addWidget(quantityCell(l, number));
        if (table) {
            layout->setContentsMargins(12, 6, 12, 6);
            m_detail->hide();
            m_price = numberCell(TextRole::bodyMedium, priceWidth);
            m_price->setObjectName(QStringLiteral("cart-price-") + number);
            layout->addWidget(m_price);
        } else {
            layout->setContentsMargins(16, 8, 8, 8);
        }
        m_total = numberCell(TextRole::titleSmall, table ? tableTotalWidth : listTotalWidth);
        m_total->setObjectName(QStringLiteral("cart-line-total-") + number);
        layout->addWidget(m_total);
        finish(table ? 44 : 64);
    }

    void fill(const LineLook& look, bool selected, bool hasLot)
    {
        // Most lines of a long cart read the same after a scan: a tooltip set again is an event
        // sent to each of its texts.
        if (m_filled && look == m_look && selected == m_selected && hasLot == m_hasLot)
            return;
        m_filled = true;
        m_look = look;
        setShown(m_name, look.name);
        setToolTip(look.name);
        if (m_table)
            setPresent(m_detail, look.detail);
        else
            setShown(m_detail, look.detail);
        setPresent(m_lot, look.lot);
        for (ThemedText* text : {m_name, m_detail, m_lot})
            text->setToolTip(text->text());
        if (m_quantity)
            setShown(m_quantity, look.quantity);
        if (m_price)
            setShown(m_price, look.price);
        setShown(m_total, look.total);
        m_hasLot = hasLot;
        if (selected != m_selected) {
            m_selected = selected;
            setProperty("selected", selected);
            update();
        }
    }

protected:
    void paintSurface(QPainter& painter, const QRectF& box) override
    {
        const AppTheme& theme = themeOf(this);
        if (m_selected)
            painter.fillRect(box, theme.color(&ColorScheme::secondaryContainer));
        painter.setPen(theme.color(&ColorScheme::outlineVariant));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
    QColor stateLayerColor() const override { return themeOf(this).color(&ColorScheme::onSurface); }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        event->accept();
        if (m_table)
            m_actions.menu(m_index, event->globalPos());
        else if (m_hasLot)
            m_actions.longPressed(m_index);
    }

private:
    // The step buttons, and on the table the quantity between them.
    QWidget* quantityCell(const AppLocalizations& l, const QString& number)
    {
        auto* cell = new QWidget;
        auto* row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        const int size = m_table ? 18 : 24;
        const std::size_t i = m_index;
        row->addWidget(stepButton(QStringLiteral("cart-less-") + number, Icon::minus,
                                  l.lineOneLess(), size,
                                  [step = m_actions.stepQuantity, i] { step(i, -1); }));
        if (m_table) {
            m_quantity = lineText(TextRole::bodyMedium);
            m_quantity->setObjectName(QStringLiteral("cart-quantity-") + number);
            m_quantity->setAlignment(Qt::AlignCenter);
            row->addWidget(m_quantity, 1);
            cell->setFixedWidth(quantityWidth);
        }
        row->addWidget(stepButton(QStringLiteral("cart-more-") + number, Icon::plus,
                                  l.lineOneMore(), size,
                                  [step = m_actions.stepQuantity, i] { step(i, +1); }));
        return cell;
    }
    // Once the layout holds the content. A tap on the row opens its discount, but the step
    // buttons take their own clicks; and the row is never squeezed below its content's height,
    // so a long cart scrolls instead of overlapping its lines.
    void finish(int minimumHeight)
    {
        // The least height is the layout's, which adds the content's to it: an explicit minimum
        // would replace the content's.
        contentAdded(0);
        const QMargins margins = layout()->contentsMargins();
        static_cast<QBoxLayout*>(layout())->addStrut(minimumHeight - margins.top() -
                                                     margins.bottom());
        for (QToolButton* step : findChildren<QToolButton*>())
            for (QWidget* at = step; at != this; at = at->parentWidget())
                at->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        QSizePolicy policy = sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Minimum);
        setSizePolicy(policy);
    }

    std::size_t m_index;
    bool m_table;
    CartLineActions m_actions;
    bool m_filled = false;
    LineLook m_look;
    bool m_selected = false;
    bool m_hasLot = false;
    ThemedText* m_name;
    ThemedText* m_detail;
    ThemedText* m_lot;
    ThemedText* m_quantity = nullptr;
    ThemedText* m_price = nullptr;
    ThemedText* m_total;
};

CartLines::CartLines(bool table, CartLineActions actions, QWidget* parent)
    : QWidget(parent), m_table(table), m_actions(std::move(actions))
{
    setObjectName(table ? QStringLiteral("cart-table") : QStringLiteral("cart-list"));
    // The rows stand from the top and paint themselves: a line added at the end, which makes the
    // view taller, repaints only what it uncovers, not every row in sight.
    setAttribute(Qt::WA_StaticContents);
    m_column = new CartColumnLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
}

void CartLines::showLines(const AppLocalizations& l, const core::Cart& cart,
                          const std::optional<core::PricedCart>& priced,
                          std::optional<std::size_t> selection)
{
    const std::size_t lines = cart.items.size();
    // The rows past the cart's end are hidden, not deleted, for the lines to come (the next
    // customer's): a row made, polished and laid out anew costs a scan more than one refilled.
    for (std::size_t i = lines; i < m_shownRows; ++i)
        m_rows[i]->hide();
    const std::size_t before = m_shownRows;
    m_shownRows = lines;
    for (std::size_t i = 0; i < lines; ++i) {
        const core::CartItem& item = cart.items[i];
        const LineLook look = lookOf(l, item, i, priced, m_table);
        const bool made = i == m_rows.size();
        if (made)
            m_rows.push_back(new LineRow(l, i, m_table, m_actions));
        m_rows[i]->fill(look, selection == i, item.lot().has_value());
        if (made)
            m_column->insertWidget(static_cast<int>(i), m_rows[i]);
        if (i >= before)
            m_rows[i]->show(); // now, not once the loop comes round: it is measured below
    }
    // Taller at once, as tall as the scroll area will make it: left to the scroll area, the rows
    // would first be squeezed into the old height, painted so, and laid out and painted again.
    if (lines > before)
        resize(width(), std::max(height(), minimumSizeHint().height()));
}

QWidget* cartHeadings(const AppLocalizations& l, QAbstractScrollArea* lines)
{
    auto* headings = new QWidget;
    headings->setObjectName(QStringLiteral("cart-headings"));
    auto* column = new QVBoxLayout(headings);
    column->setSpacing(0);
    column->addWidget(headingRow(l));
    column->addWidget(tillDivider());
    new OverViewport(headings, lines);
    return headings;
}

} // namespace pos::app
