// The phone's bar under the products: how many lines the sale has and its total, and the way to
// the cart. Absent while the cart is empty.
#pragma once

#include "pos_app/state/providers.h"

#include <QPushButton>

#include <functional>

namespace pos::app {

class CartSummaryBar : public QPushButton {
    Q_OBJECT
public:
    CartSummaryBar(Providers& providers, std::function<void()> openCart, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    Providers& m_providers;
    Subscription m_cart;
};

} // namespace pos::app
