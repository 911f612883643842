// The cart's table and touch list.
#include "pos_app/screens/sell/cart_lines.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/screens/till/till_icons.h"
#include "pos_app/screens/till/till_text.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/color_ref.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/tappable.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/money.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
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
    return QString::fromStdString(core::formatMoney(amount));
}

// One line: taps open its discount; a secondary click (or a touch press held, which the
// platform reports the same way) opens the menu or the batch choice.
class LineRow : public Tappable {
public:
    LineRow(std::size_t index, bool selected, bool table, const CartLineActions& actions,
            bool hasLot)
        : Tappable([tapped = actions.tapped, index] { tapped(index); }, 0), m_index(index),
          m_selected(selected), m_table(table), m_actions(actions), m_hasLot(hasLot)
    {
        setObjectName(QStringLiteral("cart-row-") + QString::number(index));
        setProperty("selected", selected);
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
    std::size_t m_index;
    bool m_selected;
    bool m_table;
    CartLineActions m_actions;
    bool m_hasLot;
};

QToolButton* stepButton(const QString& key, TillGlyph glyph, const QString& tip, int size,
                        std::function<void()> onClick)
{
    auto* button = new QToolButton;
    button->setObjectName(key);
    setButtonGlyph(button, glyph, size);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::clicked, button, std::move(onClick));
    return button;
}

ThemedText* text(const QString& shown, TextRole role, ColorRef color = {})
{
    auto* made = new ThemedText(shown, role, color);
    made->setMaxLines(1);
    return made;
}

QWidget* quantityCell(const AppLocalizations& l, std::size_t i, const core::CartItem& item,
                      const CartLineActions& actions, bool small)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const QString index = QString::number(i);
    const int size = small ? 18 : 24;
    row->addWidget(stepButton(QStringLiteral("cart-less-") + index, TillGlyph::minus,
                              l.lineOneLess(), size,
                              [step = actions.stepQuantity, i] { step(i, -1); }));
    if (small) {
        auto* quantity = text(formatQuantity(item.quantity()), TextRole::bodyMedium);
        quantity->setObjectName(QStringLiteral("cart-quantity-") + index);
        quantity->setAlignment(Qt::AlignCenter);
        row->addWidget(quantity, 1);
    }
    row->addWidget(stepButton(QStringLiteral("cart-more-") + index, TillGlyph::plus,
                              l.lineOneMore(), size,
                              [step = actions.stepQuantity, i] { step(i, +1); }));
    return cell;
}

ThemedText* lineTotal(const std::optional<core::PricedCart>& priced, std::size_t i, TextRole role,
                      int width)
{
    const QString shown = priced ? money(priced->lines[i].lineTotal) : QStringLiteral("\u2014");
    auto* total = numberText(shown, role);
    total->setObjectName(QStringLiteral("cart-line-total-") + QString::number(i));
    total->setFixedWidth(width);
    total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    return total;
}

ThemedText* lotText(const AppLocalizations& l, std::size_t i, const core::LineLot& lot)
{
    auto* shown =
        text(lotLabel(l, lot), TextRole::bodySmall, ColorRef::role(&ColorScheme::onSurfaceVariant));
    shown->setObjectName(QStringLiteral("cart-lot-") + QString::number(i));
    return shown;
}

QWidget* tableRow(const AppLocalizations& l, const core::CartItem& item, std::size_t i,
                  const std::optional<core::PricedCart>& priced, bool selected,
                  const CartLineActions& actions)
{
    auto* row = new LineRow(i, selected, true, actions, item.lot().has_value());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(8);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(text(QString::fromStdString(item.productName()), TextRole::bodyMedium));
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    if (item.lineDiscount())
        names->addWidget(text(discountLabel(l, *item.lineDiscount()), TextRole::bodySmall, muted));
    if (item.lot())
        names->addWidget(lotText(l, i, *item.lot()));
    layout->addLayout(names, 1);
    auto* quantity = quantityCell(l, i, item, actions, true);
    quantity->setFixedWidth(quantityWidth);
    layout->addWidget(quantity);
    auto* price = numberText(money(item.unitPrice()), TextRole::bodyMedium);
    price->setFixedWidth(priceWidth);
    price->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    layout->addWidget(price);
    layout->addWidget(lineTotal(priced, i, TextRole::titleSmall, tableTotalWidth));
    row->finish(44);
    return row;
}

QWidget* listRow(const AppLocalizations& l, const core::CartItem& item, std::size_t i,
                 const std::optional<core::PricedCart>& priced, bool selected,
                 const CartLineActions& actions)
{
    auto* row = new LineRow(i, selected, false, actions, item.lot().has_value());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 8, 8);
    layout->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(QString::fromStdString(item.productName()), TextRole::bodyLarge));
    QStringList subtitle{l.lineQuantity({.quantity = ltrIsolated(formatQuantity(item.quantity())),
                                         .price = ltrIsolated(money(item.unitPrice()))})};
    if (item.lineDiscount())
        subtitle << discountLabel(l, *item.lineDiscount());
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    texts->addWidget(text(subtitle.join(QStringLiteral(" \u00b7 ")), TextRole::bodyMedium, muted));
    if (item.lot())
        texts->addWidget(lotText(l, i, *item.lot()));
    layout->addLayout(texts, 1);
    layout->addWidget(quantityCell(l, i, item, actions, false));
    layout->addWidget(lineTotal(priced, i, TextRole::titleSmall, listTotalWidth));
    row->finish(64);
    return row;
}

QWidget* header(const AppLocalizations& l)
{
    auto* head = new QWidget;
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(8);
    const ColorRef muted = ColorRef::role(&ColorScheme::onSurfaceVariant);
    row->addWidget(text(l.columnItem(), TextRole::labelMedium, muted), 1);
    const std::pair<QString, int> columns[] = {{l.columnQuantity(), quantityWidth},
                                               {l.priceLabel(), priceWidth},
                                               {l.total(), tableTotalWidth}};
    bool first = true;
    for (const auto& [label, width] : columns) {
        auto* cell = text(label, TextRole::labelMedium, muted);
        cell->setFixedWidth(width);
        cell->setAlignment(first ? Qt::AlignCenter : Qt::AlignTrailing);
        first = false;
        row->addWidget(cell);
    }
    return head;
}

} // namespace

QWidget* cartLinesView(const AppLocalizations& l, const core::Cart& cart,
                       const std::optional<core::PricedCart>& priced,
                       std::optional<std::size_t> selection, bool table,
                       const CartLineActions& actions)
{
    auto* view = new QWidget;
    view->setObjectName(table ? QStringLiteral("cart-table") : QStringLiteral("cart-list"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (table) {
        column->addWidget(header(l));
        column->addWidget(tillDivider());
    }
    for (std::size_t i = 0; i < cart.items.size(); ++i) {
        const bool selected = selection == i;
        column->addWidget(table ? tableRow(l, cart.items[i], i, priced, selected, actions)
                                : listRow(l, cart.items[i], i, priced, selected, actions));
    }
    column->addStretch(1);
    return view;
}

} // namespace pos::app
