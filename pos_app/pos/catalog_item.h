// A sellable variant as the catalogue listing carries it, and its one-unit cart line.
#pragma once

#include "pos_core/cart.h"
#include "pos_core/decimal.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

// One sellable variant of the local catalogue.
struct CatalogItem {
    std::string variantId;
    std::string
        name; // the product's name, a blank and the variant's; the product's alone without one
    std::int64_t price = 0; // minor units
    std::optional<std::string> taxId;
    core::Decimal taxRate; // percent; 0 without a tax
    bool taxInclusive = false;
    std::optional<core::Decimal> stock; // none without a stock row

    // One unit of the variant, without pack, discount or batch.
    core::CartItem toCartItem() const;

    bool operator==(const CatalogItem&) const = default;
};

} // namespace pos::app
