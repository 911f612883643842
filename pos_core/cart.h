// The till's cart as the selling rules see it: immutable lines, the whole-cart discount and
// the pricing of both. The till state keeps one and replaces it on every change.
#pragma once

#include "pos_core/decimal.h"
#include "pos_core/discount.h"
#include "pos_core/line_lot.h"
#include "pos_core/pricing.h"
#include "pos_core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::core {

// One line of the till's cart. Immutable: the with… copies replace one field and keep the rest.
// Nothing here checks quantities or prices; pricing does.
class CartItem {
public:
    struct Fields {
        std::string variantId{};
        std::optional<std::string> packSizeId{}; // none when sold in the base unit
        std::string productName{};
        Decimal quantity;                    // sale units (packs with a pack size)
        std::int64_t unitPrice = 0;          // minor units per sale unit
        std::optional<Decimal> packFactor{}; // base units per sale unit; none means 1
        std::optional<std::string> taxId{};
        Decimal taxRate{}; // percent
        bool taxInclusive = false;
        std::optional<Discount> lineDiscount{};
        std::optional<LineLot> lot{};
    };

    explicit CartItem(Fields fields) : m_fields(std::move(fields)) {}

    const std::string& variantId() const { return m_fields.variantId; }
    const std::optional<std::string>& packSizeId() const { return m_fields.packSizeId; }
    const std::string& productName() const { return m_fields.productName; }
    const Decimal& quantity() const { return m_fields.quantity; }
    std::int64_t unitPrice() const { return m_fields.unitPrice; }
    const std::optional<Decimal>& packFactor() const { return m_fields.packFactor; }
    const std::optional<std::string>& taxId() const { return m_fields.taxId; }
    const Decimal& taxRate() const { return m_fields.taxRate; }
    bool taxInclusive() const { return m_fields.taxInclusive; }
    const std::optional<Discount>& lineDiscount() const { return m_fields.lineDiscount; }
    const std::optional<LineLot>& lot() const { return m_fields.lot; }
    const Fields& fields() const { return m_fields; }

    CartItem withQuantity(const Decimal& quantity) const;
    CartItem withLineDiscount(const std::optional<Discount>& discount) const;
    CartItem withLot(const std::optional<LineLot>& lot) const;

    // Quantity in base units at scale 3.
    Decimal baseQuantity() const;
    // The line as a parked cart stores it: {"variant_id", "pack_size_id", "quantity",
    // "line_discount"} and "lot_id" only with a batch. No name, price or tax: a parked cart is
    // priced again from the catalogue when it is taken up.
    Json heldLine() const;
    // The pricing input of this line.
    CartLine toCartLine() const;

private:
    Fields m_fields;
};

// The till's current cart: the lines in the order shown and an optional discount on the whole.
struct Cart {
    std::vector<CartItem> items{};
    std::optional<Discount> cartDiscount{};

    // Priced lines pair with items by position. maxDiscountPercent is the seller's limit.
    PricedCart price(const Decimal& maxDiscountPercent) const;
};

} // namespace pos::core
