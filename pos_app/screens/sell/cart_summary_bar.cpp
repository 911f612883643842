// The phone's cart summary bar.
#include "pos_app/screens/sell/cart_summary_bar.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/sell/cart_pricing.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/ui/button_icon.h"
#include "pos_app/ui/icons.h"
#include "pos_core/money.h"

#include <QEvent>

namespace pos::app {

// Keeps one button in step with the cart: each cart notification, and each change of language or
// locale, runs refresh, which reads the cart again and rebuilds the whole label. The subscription
// is kept in m_cart, and the constructor calls refresh itself for the first state. A click does
// nothing here but call openCart.
CartSummaryBar::CartSummaryBar(Providers& providers, std::function<void()> openCart,
                               QWidget* parent)
    : QPushButton(parent), m_providers(providers)
{
    setObjectName(QStringLiteral("cart-summary"));
    setProperty("variant", QStringLiteral("filled"));
    setMinimumHeight(56);
    setAutoDefault(false);
    setButtonIcon(this, appIcon(Icon::shoppingBag), 20);
    keepIconBesideText(this);
    connect(this, &QPushButton::clicked, this, [openCart = std::move(openCart)] { openCart(); });
    m_cart = providers.listen(cartProvider, [this] { refresh(); });
    refresh();
}

void CartSummaryBar::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange)
        refresh();
}

void CartSummaryBar::refresh()
{
    const core::Cart& cart = m_providers.read(cartProvider);
    setVisible(!cart.items.empty());
    // The old text stays on the hidden button; the next refresh with a line in the cart replaces
    // it.
    if (cart.items.empty())
        return;
    const AppLocalizations l = AppLocalizations::of(this);
    // The limit changes only the approval flag, never the total.
    const CartPricing pricing = priceOrNull(cart, core::Decimal());
    // A cart that cannot be priced shows a dash for its total, while the count stays right.
    const QString total =
        pricing.priced ? formattedAmount(pricing.priced->total) : QStringLiteral("\u2014");
    // The count is of cart lines, not of units: one line with a quantity of 5 counts as 1.
    setText(
        l.cartSummary({.count = static_cast<int>(cart.items.size()), .total = ltrIsolated(total)}) +
        QStringLiteral("   ") + l.viewCart());
}

} // namespace pos::app
