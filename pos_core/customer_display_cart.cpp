// The customer display's cart and the state message sent for it.
#include "pos_core/customer_display_cart.h"

#include "pos_core/json_member.h"

#include <nlohmann/json.hpp>

namespace pos::core {

// Turns the till's cart into what the customer is shown and carries it as JSON.
// customerDisplayCart prices the cart and keeps only names, quantities and totals,
// customerDisplayState writes these as formatted text, and readCustomerDisplayState takes the text
// back without parsing numbers. The money format is therefore settled where the message is
// written.
std::optional<CustomerDisplayCart> customerDisplayCart(const Cart& cart)
{
    if (cart.items.empty())
        return std::nullopt;
    const PricedCart priced = cart.price(Decimal::zero);
    CustomerDisplayCart display;
    display.total = priced.total;
    display.lines.reserve(cart.items.size());
    for (std::size_t i = 0; i < cart.items.size(); ++i) {
        const CartItem& item = cart.items[i];
        display.lines.push_back({item.productName(), item.quantity(), priced.lines[i].lineTotal});
    }
    return display;
}

Json customerDisplayState(const CustomerDisplayCart& cart, const MoneyFormat& format)
{
    auto lines = Json::array();
    for (const CustomerDisplayLine& line : cart.lines) {
        lines.push_back({{"name", line.name},
                         {"quantity", displayQuantity(line.quantity)},
                         {"total", formatMoney(line.lineTotal, format)}});
    }
    return {{"lines", std::move(lines)}, {"total", formatMoney(cart.total, format)}};
}

Json customerDisplayState(const CustomerDisplayCart& cart)
{
    return customerDisplayState(cart, MoneyFormat::current());
}

ShownDisplayState readCustomerDisplayState(const Json& state)
{
    const auto text = [](const Json& object, std::string_view key) {
        // Text that textMember does not find reads as empty, so an incomplete message gives
        // blanks.
        return textMember(object, key).value_or("");
    };
    ShownDisplayState shown{.total = text(state, "total")};
    // Anything but an array leaves the list empty, and entries that are not objects are skipped.
    if (const Json& lines = member(state, "lines"); lines.is_array())
        for (const Json& line : lines)
            if (line.is_object())
                shown.lines.push_back(
                    {text(line, "name"), text(line, "quantity"), text(line, "total")});
    return shown;
}

std::string displayQuantity(const Decimal& quantity)
{
    std::string text = quantity.truncate(3).toString();
    // Drops trailing zeros: 2.500 becomes 2.5, and 2.000 becomes "2." and then 2 once the point
    // goes. This relies on the text having decimals, as a bare 10 would be cut to 1.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace pos::core
