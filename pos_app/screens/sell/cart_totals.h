// The cart's totals under its lines: subtotal, the discount (only above 0), tax and total, the
// sale's discount, and, when the cart cannot be priced, the way to mend it. Made once and
// refilled as the cart changes.
#pragma once

#include "pos_app/screens/sell/cart_pricing.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace pos::app {

class AppLocalizations;
class ThemedText;
class TotalRow;

class CartTotals : public QWidget {
    Q_OBJECT
public:
    // `mend` drops the discount that keeps the cart from being priced.
    CartTotals(const AppLocalizations& l, std::function<void()> mend, QWidget* parent = nullptr);

    void showTotals(const AppLocalizations& l, const CartPricing& pricing, const core::Cart& cart);

private:
    TotalRow* m_subtotal;
    TotalRow* m_discount;
    TotalRow* m_tax;
    TotalRow* m_total;
    ThemedText* m_cartDiscount;
    QWidget* m_problem;
};

} // namespace pos::app
