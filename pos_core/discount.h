// Line and cart discounts (a percentage or a fixed amount) and their JSON form.
#pragma once

#include "pos_core/decimal.h"
#include "pos_core/json.h"

#include <optional>
#include <string_view>

namespace pos::core {

enum class DiscountType { percent, amount };

// The wire name: "percent" or "amount".
std::string_view discountTypeName(DiscountType type);

// A line or cart discount: a percentage, or a count of minor units. Only three decimals count.
struct Discount {
    DiscountType type = DiscountType::percent;
    Decimal value{};
};

// {"type", "value"} with the value at exactly three decimals; null for no discount.
Json discountJson(const std::optional<Discount>& discount);

// The discount of a stored or received JSON value; none unless it is an object with a text
// "type" and a non-null "value". Any "type" but "percent" means amount. A number and its text
// give the same discount. Throws FormatError when "value" is no decimal number.
std::optional<Discount> discountFromJson(const Json& value);

} // namespace pos::core
