// A cart line's one-change copies, its held and priced forms, and the pricing of the whole cart.
#include "pos_core/cart.h"

#include <nlohmann/json.hpp>

namespace pos::core {

// Gives a cart line its changed copies, its parked form and its pricing form. Each with… method
// copies all fields and builds a new item, so an item held elsewhere keeps its values. Cart::price
// turns the items into pricing lines in their order and leaves the arithmetic and the discount
// limit to priceCart.
CartItem CartItem::withQuantity(const Decimal& quantity) const
{
    Fields copy = m_fields;
    copy.quantity = quantity;
    return CartItem(std::move(copy));
}

CartItem CartItem::withLineDiscount(const std::optional<Discount>& discount) const
{
    Fields copy = m_fields;
    copy.lineDiscount = discount;
    return CartItem(std::move(copy));
}

CartItem CartItem::withLot(const std::optional<LineLot>& lot) const
{
    Fields copy = m_fields;
    copy.lot = lot;
    return CartItem(std::move(copy));
}

Decimal CartItem::baseQuantity() const
{
    return baseQuantityOf(m_fields.quantity, m_fields.packFactor);
}

Json CartItem::heldLine() const
{
    // The quantity is cut, not rounded, to three decimals, so 1.2349 is stored as 1.234. A missing
    // pack size is written as null, whereas a missing lot leaves its key out.
    Json line = {
        {"variant_id", m_fields.variantId},
        {"pack_size_id", m_fields.packSizeId ? Json(*m_fields.packSizeId) : nullptr},
        {"quantity", m_fields.quantity.truncate(3).toString()},
        {"line_discount", discountJson(m_fields.lineDiscount)},
    };
    if (m_fields.lot)
        line["lot_id"] = m_fields.lot->lotId;
    return line;
}

CartLine CartItem::toCartLine() const
{
    // The values are matched by position, so their order must follow CartLine.
    return {m_fields.unitPrice, m_fields.quantity,     m_fields.packFactor,
            m_fields.taxRate,   m_fields.taxInclusive, m_fields.lineDiscount};
}

PricedCart Cart::price(const Decimal& maxDiscountPercent) const
{
    std::vector<CartLine> lines;
    lines.reserve(items.size());
    for (const CartItem& item : items)
        lines.push_back(item.toCartLine());
    return priceCart(lines, cartDiscount, maxDiscountPercent);
}

} // namespace pos::core
