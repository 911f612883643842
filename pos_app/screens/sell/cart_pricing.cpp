// Pricing the till's cart for the cart panel.
#include "pos_app/screens/sell/cart_pricing.h"

#include "pos_core/errors.h"
#include "pos_core/rule_violation.h"

#include <charconv>
#include <string_view>

namespace pos::app {

namespace {

// The line index of "lines.<i>.line_discount…", or none.
std::optional<std::size_t> discountedLine(std::string_view field)
{
    constexpr std::string_view prefix = "lines.";
    if (!field.starts_with(prefix))
        return std::nullopt;
    field.remove_prefix(prefix.size());
    std::size_t index = 0;
    // For lines.2.line_discount.percent the text left is 2.line_discount.percent: index becomes 2
    // and end points at the second dot. A missing or too large number sets error.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), index);
    if (error != std::errc())
        return std::nullopt;
    // The rest must name the line's discount, so lines.2.quantity gives none.
    if (!std::string_view(end, field.data() + field.size()).starts_with(".line_discount"))
        return std::nullopt;
    return index;
}

} // namespace

// Turns both kinds of refusal into an empty price; a rule violation also passes on the field it
// names.
CartPricing priceOrNull(const core::Cart& cart, const core::Decimal& maxDiscountPercent)
{
    try {
        return {.priced = cart.price(maxDiscountPercent), .refusedField = std::nullopt};
    } catch (const core::RuleViolation& refused) {
        return {.priced = std::nullopt, .refusedField = refused.field()};
    } catch (const core::StateError&) {
        // Amounts beyond 64 bits: as unpriceable as a refused discount.
        return {};
    }
}

// Works on a copy and leaves the given cart alone. An index beyond the lines counts as no line, so
// the sale's discount is dropped instead.
core::Cart withoutRefusedDiscount(const core::Cart& cart, const std::optional<std::string>& field)
{
    core::Cart mended = cart;
    const auto line = field ? discountedLine(*field) : std::nullopt;
    if (line && *line < mended.items.size())
        mended.items[*line] = mended.items[*line].withLineDiscount(std::nullopt);
    else
        mended.cartDiscount.reset();
    return mended;
}

} // namespace pos::app
