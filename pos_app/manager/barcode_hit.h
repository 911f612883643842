// What the server says a scanned code is, and one line of a list built by scanning.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace pos::app {

struct BarcodeHit {
    std::string code; // as the server stores it
    std::string productId;
    std::string productName;
    std::string variantId;
    std::optional<std::string> variantName;
    std::optional<std::string> packName;
    // Base units one scan counts when the code is a pack's; none for a unit's code.
    std::optional<core::Decimal> packQuantity;

    // The product name, then " – " and the variant name when the variant has one.
    std::string label() const;

    // "code", "variant"."id" and "variant"."product" with a text "id" and "name" are required;
    // a "pack_size" present must be an object with a decimal "quantity". A BadRow otherwise, a
    // FormatError for a quantity that is no decimal.
    static BarcodeHit fromJson(const nlohmann::ordered_json& row);
};

// The hit stays as scanned; the quantity is the one the person counts, changed in place.
class ScannedLine {
public:
    ScannedLine(BarcodeHit hit, core::Decimal quantity)
        : quantity(std::move(quantity)), m_hit(std::move(hit))
    {
    }

    const BarcodeHit& hit() const { return m_hit; }

    core::Decimal quantity;

private:
    BarcodeHit m_hit;
};

} // namespace pos::app
