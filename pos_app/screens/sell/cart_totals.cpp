// The cart's totals under its lines, made once and refilled as the cart changes: subtotal,
// discount above 0, tax, total, and the way to mend a cart that cannot be priced.
#include "pos_app/screens/sell/cart_totals.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/themed_button.h"
#include "pos_app/ui/themed_text.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::app {

namespace {

// Shows a priced cart as a column of amount rows, with two parts that come and go: the line for
// the sale's discount, and the error with its button. The constructor builds every widget once,
// and showTotals then only sets amounts, texts and visibility, so it can run on each cart change.
// When pricing gave no result, the subtotal, tax and total rows show no amount instead of an old
// one.
void showAmount(TotalRow* row, const std::optional<std::int64_t>& amount)
{
    if (!amount)
        row->showNoAmount();
    else
        row->setAmount(*amount);
}

} // namespace

CartTotals::CartTotals(const AppLocalizations& l, std::function<void()> mend, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row is made without a parent; adding it to the column, which is already this widget's
    // layout, gives it one and so an owner. The 0 is a placeholder until showTotals runs.
    auto row = [&](const QString& key, const QString& label, bool bold) {
        auto* made = new TotalRow(label, 0, bold);
        made->setObjectName(key);
        column->addWidget(made);
        return made;
    };
    m_subtotal = row(QStringLiteral("cart-subtotal"), l.subtotal(), false);
    m_discount = row(QStringLiteral("cart-discount-total"), l.discount(), false);
    m_tax = row(QStringLiteral("cart-tax"), l.tax(), false);
    m_total = row(QStringLiteral("cart-total"), l.total(), true);
    m_cartDiscount = new ThemedText(QString(), TextRole::bodySmall);
    m_cartDiscount->setObjectName(QStringLiteral("cart-discount-line"));
    m_cartDiscount->setAlignment(Qt::AlignTrailing);
    column->addWidget(m_cartDiscount);

    // A discount that no longer fits the lines (one fewer below an amount off): the cart cannot
    // be paid until that discount goes.
    m_problem = new QWidget;
    auto* problem = new QHBoxLayout(m_problem);
    problem->setContentsMargins(0, 0, 0, 0);
    auto* error = new ErrorText(l.discountInvalid());
    error->setObjectName(QStringLiteral("cart-discount-invalid"));
    problem->addWidget(error, 1);
    auto* fix =
        themedButton(QStringLiteral("cart-fix-discount"), l.removeDiscount(), ButtonLook::text);
    connect(fix, &QPushButton::clicked, this, [mend = std::move(mend)] { mend(); });
    problem->addWidget(fix);
    column->addWidget(m_problem);
}

void CartTotals::showTotals(const AppLocalizations& l, const CartPricing& pricing,
                            const core::Cart& cart)
{
    const auto& priced = pricing.priced;
    // Takes a pointer to a PricedCart member, so the check for an unpriced cart stands in one
    // place for all three amounts.
    auto part = [&](auto field) -> std::optional<std::int64_t> {
        if (!priced)
            return std::nullopt;
        return (*priced).*field;
    };
    showAmount(m_subtotal, part(&core::PricedCart::subtotal));
    showAmount(m_tax, part(&core::PricedCart::taxTotal));
    showAmount(m_total, part(&core::PricedCart::total));
    const bool discounted = priced && priced->discountTotal > 0;
    // The discount is shown as a deduction: a discountTotal of 250 is set as -250. At 0, or with
    // no pricing, the row is hidden and its old amount is not seen.
    if (discounted)
        m_discount->setAmount(-priced->discountTotal);
    m_discount->setVisible(discounted);
    if (cart.cartDiscount)
        m_cartDiscount->setText(cartDiscountLine(l, *cart.cartDiscount));
    m_cartDiscount->setVisible(cart.cartDiscount.has_value());
    // An empty cart without pricing is no problem to mend, so the error needs at least one line in
    // the cart.
    m_problem->setVisible(!priced && !cart.items.empty());
}

} // namespace pos::app
