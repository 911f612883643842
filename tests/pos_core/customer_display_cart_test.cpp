/*
 * Follows a cart to the customer's screen: it is priced, turned into a JSON state of finished
 * texts, and read back by the window that shows it. The reading side must cope with state of any
 * shape, so what it cannot use becomes blank text or a dropped line instead of an error.
 */
#include "pos_core/customer_display_cart.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::core {
namespace {

using test::dec;

// The name doubles as the variant id, and the line has no discount of its own, so only the cart's
// discount affects the totals.
CartItem item(const char* name, const char* quantity, std::int64_t unitPrice)
{
    return CartItem({.variantId = name,
                     .productName = name,
                     .quantity = dec(quantity),
                     .unitPrice = unitPrice});
}

TEST(CustomerDisplay, EmptyCartShowsNothing)
{
    EXPECT_FALSE(customerDisplayCart(Cart{}));
}

TEST(CustomerDisplay, ShowsPricedLinesWithoutApproval)
{
    // A discount above any limit still shows: the display prices with limit 0 and never asks.
    const Cart cart{{item("Milk", "2.500", 120000), item("Bread", "10", 250)},
                    Discount{DiscountType::percent, dec("50")}};
    const auto display = customerDisplayCart(cart);
    ASSERT_TRUE(display);
    // 2.5 × 120000 + 10 × 250 = 302500, and half of it is 151250. The line totals below are halved
    // as well: the cart discount is already spread over them.
    EXPECT_EQ(display->total, 151250);
    EXPECT_EQ(customerDisplayState(*display, MoneyFormat{2, ',', '.'}).dump(),
              R"({"lines":[{"name":"Milk","quantity":"2.5","total":"1.500,00"},)"
              R"({"name":"Bread","quantity":"10","total":"12,50"}],"total":"1.512,50"})");
}

TEST(CustomerDisplay, TheWindowReadsBackTheTextsOfTheStateItWasSent)
{
    const CustomerDisplayCart cart{{{"Milk", dec("2.500"), 300}}, 300};
    // The amount 300 travels as the text 3.00, so the reader needs no MoneyFormat.
    EXPECT_EQ(readCustomerDisplayState(customerDisplayState(cart, MoneyFormat{2, '.', ','})),
              (ShownDisplayState{{{"Milk", "2.5", "3.00"}}, "3.00"}));
}

TEST(CustomerDisplay, AStateOfAnotherShapeShowsAsBlanks)
{
    const std::string mebibyte(1 << 20, 'x');
    // In a mixed list the entries that are no objects are dropped, while an object stays and shows
    // blanks for members that are missing, null or not text.
    const struct {
        const char* what;
        Json state;
        ShownDisplayState shown;
    } cases[] = {
        {"null", Json(), {}},
        {"a list", Json::array({{{"total", "1.00"}}}), {}},
        {"members of other types",
         {{"total", Json::parse("18446744073709551616")}, {"lines", "Milk"}},
         {}},
        {"lines that are no objects, members missing or null",
         {{"total", "1.00"},
          {"lines", {"Milk", nullptr, {{"name", "Tea"}, {"quantity", nullptr}, {"total", 5}}}}},
         {{{"Tea", "", ""}}, "1.00"}},
        {"a 1 MiB name", {{"lines", {{{"name", mebibyte}}}}}, {{{mebibyte, "", ""}}, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readCustomerDisplayState(c.state), c.shown);
    }
}

TEST(CustomerDisplay, QuantityLosesTrailingZerosOnly)
{
    // The quantity is cut to three decimals before the zeros go: 100.0009 becomes 100.000 and then
    // 100. The zero of 10 stays because it stands before the point.
    const std::pair<const char*, const char*> cases[] = {{"2.500", "2.5"},   {"3.000", "3"},
                                                         {"10", "10"},       {"100.0009", "100"},
                                                         {"0.0504", "0.05"}, {"1.2345", "1.234"}};
    for (const auto& [quantity, shown] : cases) {
        SCOPED_TRACE(quantity);
        EXPECT_EQ(displayQuantity(dec(quantity)), shown);
    }
}

} // namespace
} // namespace pos::core
