// The till's one current cart.
#include "pos_app/state/cart_notifier.h"

#include <algorithm>

namespace pos::app {
namespace {

bool sameLine(const core::CartItem& line, const core::CartItem& item)
{
    // Comparing optional ids lets two lines without a batch match, while a line with a batch never
    // matches one without.
    const auto lotId = [](const core::CartItem& i) {
        return i.lot() ? std::optional(i.lot()->lotId) : std::nullopt;
    };
    return line.variantId() == item.variantId() && line.packSizeId() == item.packSizeId() &&
        lotId(line) == lotId(item);
}

} // namespace

void CartNotifier::setState(core::Cart cart)
{
    // Every change to the cart ends in this function, so the rule holds for removals, replacements
    // and clear() alike; a discount set on an empty cart is dropped as well.
    if (cart.items.empty())
        cart.cartDiscount.reset();
    Notifier::setState(std::move(cart));
}

void CartNotifier::addWhenFree(const core::CartItem& item)
{
    if (writeHeld())
        m_waiting.push_back(item);
    else
        add(item);
}

void CartNotifier::release()
{
    // With two guards alive, the first to end takes the count from 2 to 1 and returns; the second
    // reaches 0 and adds the waiting items.
    if (--m_holds > 0)
        return;
    // An addition may itself be held off again by a road that starts on its publication.
    while (!m_waiting.empty() && !writeHeld()) {
        // Copied and erased before add(), whose publication may take and end another guard and so
        // re-enter release(); an item still at the front would then be added twice.
        const core::CartItem next = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        add(next);
    }
}

void CartNotifier::add(const core::CartItem& item)
{
    const auto& items = state().items;
    const auto found = std::find_if(items.begin(), items.end(), [&](const core::CartItem& line) {
        return sameLine(line, item);
    });
    if (found == items.end()) {
        auto next = state();
        next.items.push_back(item);
        setState(std::move(next));
        return;
    }
    // The sum passes through setQuantity: a line of 2 plus an item of 1 becomes 3, while 2 plus -2
    // removes the line.
    setQuantity(static_cast<std::size_t>(found - items.begin()),
                found->quantity().add(item.quantity(), 3));
}

void CartNotifier::setQuantity(std::size_t index, const core::Decimal& quantity)
{
    if (quantity.compareTo(core::Decimal::fromInt(0)) > 0)
        replaceLine(index, state().items.at(index).withQuantity(quantity));
    else
        remove(index);
}

void CartNotifier::remove(std::size_t index)
{
    auto next = state();
    // Throws before erase() could get an invalid iterator. Only the copy is touched until
    // setState, so the current cart stays as it was.
    next.items.at(index); // the range check
    next.items.erase(next.items.begin() + static_cast<std::ptrdiff_t>(index));
    setState(std::move(next));
}

void CartNotifier::setLineDiscount(std::size_t index, const std::optional<core::Discount>& discount)
{
    replaceLine(index, state().items.at(index).withLineDiscount(discount));
}

void CartNotifier::setCartDiscount(const std::optional<core::Discount>& discount)
{
    auto next = state();
    next.cartDiscount = discount;
    setState(std::move(next));
}

void CartNotifier::setLot(std::size_t index, const core::LineLot& lot)
{
    replaceLine(index, state().items.at(index).withLot(lot));
}

void CartNotifier::replaceLine(std::size_t index, core::CartItem line)
{
    auto next = state();
    next.items.at(index) = std::move(line);
    setState(std::move(next));
}

} // namespace pos::app
