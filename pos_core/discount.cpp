// A discount's JSON form, written and read.
#include "pos_core/discount.h"

#include <nlohmann/json.hpp>

namespace pos::core {

// Converts an optional discount to JSON and back, with no discount written as null and read back
// as none. The value travels as text, so it never passes through a binary float on the way out.
std::string_view discountTypeName(DiscountType type)
{
    return type == DiscountType::percent ? "percent" : "amount";
}

Json discountJson(const std::optional<Discount>& discount)
{
    if (!discount)
        return nullptr;
    // Further decimals are cut, not rounded: 7.1259 is written as "7.125".
    return {{"type", discountTypeName(discount->type)},
            {"value", discount->value.truncate(3).toString()}};
}

std::optional<Discount> discountFromJson(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    const auto type = value.find("type");
    const auto amount = value.find("value");
    if (type == value.end() || !type->is_string() || amount == value.end() || amount->is_null())
        return std::nullopt;
    // A JSON number goes through its printed text, so one printed with an exponent makes parse
    // throw.
    const std::string text = amount->is_string() ? amount->get<std::string>() : amount->dump();
    return Discount{*type == "percent" ? DiscountType::percent : DiscountType::amount,
                    Decimal::parse(text)};
}

} // namespace pos::core
