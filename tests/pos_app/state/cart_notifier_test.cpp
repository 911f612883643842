// The cart's merge rule and operations, as one table of operation sequences.
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/cart_write_guard.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::CartNotifier;
using core::CartItem;
using core::Decimal;
using core::Discount;
using core::LineLot;

// Name and price are the same for every item, so lines differ only in variant, pack, batch and
// quantity. A pack or batch left out stays unset, which the merge rule treats as a value of its
// own.
CartItem item(std::string variant, std::string quantity,
              std::optional<std::string> pack = std::nullopt,
              std::optional<std::string> lot = std::nullopt)
{
    CartItem::Fields fields{.variantId = std::move(variant),
                            .packSizeId = std::move(pack),
                            .productName = "Item",
                            .quantity = Decimal::parse(quantity),
                            .unitPrice = 250};
    if (lot)
        fields.lot = LineLot{*lot, "N-" + *lot, "2030-01-31"};
    return CartItem(std::move(fields));
}

const Discount tenPercent{core::DiscountType::percent, Decimal::parse("10")};

// "variant/pack/lot:quantity" per line, then "+discount" when the cart has one.
std::string describe(const core::Cart& cart)
{
    // A single line reads "v1/p1/-:3.000 ", with "-" for a missing pack or batch and a space after
    // each line, so expected texts need that trailing space. An empty cart without a discount
    // gives an empty text.
    std::string text;
    for (const auto& line : cart.items) {
        // The quantity's text shows its scale: a line added once as "1" prints 1, while a merged
        // one prints three decimals, such as 3.000. The expected texts therefore also tell whether
        // a merge took place.
        text += line.variantId() + "/" + line.packSizeId().value_or("-") + "/" +
            (line.lot() ? line.lot()->lotId : "-") + ":" + line.quantity().toString();
        if (line.lineDiscount())
            text += "(d)";
        text += " ";
    }
    return text + (cart.cartDiscount ? "+discount" : "");
}

TEST(CartNotifier, MergeRuleAndOperations)
{
    struct Case {
        const char* name;
        std::function<void(CartNotifier&)> operations;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"same variant and pack merge",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1", "p1"));
             cart.add(item("v2", "1"));
             // Merges into the first line although v2 was added in between: 1 + 2 gives 3.000, and
             // the line keeps its place ahead of v2.
             cart.add(item("v1", "2", "p1"));
         },
         "v1/p1/-:3.000 v2/-/-:1 "},
        {"no pack on both sides merges",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.add(item("v1", "1.5"));
         },
         "v1/-/-:2.500 "},
        {"another pack appends",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1", "p1"));
             cart.add(item("v1", "1", "p2"));
             // No pack is distinct from p1 and p2, so this becomes a third line.
             cart.add(item("v1", "1"));
         },
         "v1/p1/-:1 v1/p2/-:1 v1/-/-:1 "},
        {"another batch appends, the same batch merges",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1", std::nullopt, "A"));
             cart.add(item("v1", "1", std::nullopt, "B"));
             cart.add(item("v1", "1"));
             // The batch is part of the match too: this finds the B line, 1 + 2 = 3.000, and
             // leaves the A line and the one without a batch alone.
             cart.add(item("v1", "2", std::nullopt, "B"));
         },
         "v1/-/A:1 v1/-/B:3.000 v1/-/-:1 "},
        {"0.3333 onto 1 gives 1.333",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             // The sum 1.3333 is cut back to three decimals, giving 1.333.
             cart.add(item("v1", "0.3333"));
         },
         "v1/-/-:1.333 "},
        {"a merged line keeps its discount",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.setLineDiscount(0, tenPercent);
             // The added item has no discount; the existing line's discount stays and now covers
             // the merged quantity of 2.
             cart.add(item("v1", "1"));
         },
         "v1/-/-:2.000(d) "},
        {"quantity 0 removes",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.add(item("v2", "1"));
             cart.setQuantity(0, Decimal::parse("0"));
         },
         "v2/-/-:1 "},
        {"a negative quantity removes",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.setQuantity(0, Decimal::parse("-1"));
         },
         ""},
        {"removing the last line drops the cart discount",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.setCartDiscount(tenPercent);
             // The cart discount goes with the last line, so the text has no "+discount" left.
             cart.remove(0);
         },
         ""},
        {"removing one of two lines keeps it",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.add(item("v2", "1"));
             cart.setCartDiscount(tenPercent);
             cart.remove(0);
         },
         "v2/-/-:1 +discount"},
        {"a discount set on an empty cart is not kept for the next item",
         [](CartNotifier& cart) {
             cart.setCartDiscount(tenPercent);
             cart.add(item("v1", "1"));
         },
         "v1/-/-:1 "},
        {"a quantity of 0 on the last line drops the cart discount",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.setCartDiscount(tenPercent);
             // Removal by quantity follows the same rule as remove(): an emptied cart loses its
             // discount.
             cart.setQuantity(0, Decimal::parse("0"));
         },
         ""},
        {"a whole cart without lines keeps no discount",
         [](CartNotifier& cart) {
             // Replacing the whole state bypasses the single operations, yet a discount without
             // lines is still dropped before the next item arrives.
             cart.setState(core::Cart{.items = {}, .cartDiscount = tenPercent});
             cart.add(item("v1", "1"));
         },
         "v1/-/-:1 "},
        {"setLot never merges",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1", std::nullopt, "A"));
             cart.add(item("v1", "1"));
             // Both lines now have the same variant, pack and batch, which add() would have
             // merged, but they stay two lines with their own quantities.
             cart.setLot(1, LineLot{"A", "N-A", "2030-01-31"});
         },
         "v1/-/A:1 v1/-/A:1 "},
        {"clear empties lines and discount",
         [](CartNotifier& cart) {
             cart.add(item("v1", "1"));
             cart.setCartDiscount(tenPercent);
             cart.clear();
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own providers, so it starts from an empty cart and nothing carries
        // over.
        app::Providers providers;
        c.operations(providers.notifier(app::cartProvider));
        EXPECT_EQ(describe(providers.read(app::cartProvider)), c.expected);
    }
}

TEST(CartNotifier, EveryChangeReplacesTheCartAndAnIndexOutsideIsARangeError)
{
    app::Providers providers;
    auto& cart = providers.notifier(app::cartProvider);
    cart.add(item("v1", "1"));
    const core::Cart before = providers.read(app::cartProvider);
    int heard = 0;
    // The subscription is held in a variable for the rest of the test. The count of 1 below shows
    // that listening itself does not call back and that one change notifies once.
    auto subscription = providers.listen(app::cartProvider, [&] { ++heard; });
    cart.setQuantity(0, Decimal::parse("4"));
    EXPECT_EQ(describe(before), "v1/-/-:1 ");
    EXPECT_EQ(heard, 1);
    EXPECT_THROW(cart.setQuantity(3, Decimal::parse("1")), std::out_of_range);
    // With one line in the cart, index 1 is the first one outside the range.
    EXPECT_THROW(cart.remove(1), std::out_of_range);
    core::Cart held;
    held.items.push_back(item("v9", "2"));
    cart.setState(held);
    EXPECT_EQ(describe(providers.read(app::cartProvider)), "v9/-/-:2 ");
}

TEST(CartNotifier, ScansWaitWhileARoadHoldsTheCartAndFollowInOrder)
{
    app::Providers providers;
    auto& cart = providers.notifier(app::cartProvider);
    // No guard is held yet, so this line goes straight into the cart; the clear() below is what
    // removes it.
    cart.addWhenFree(item("v1", "1"));
    {
        app::CartWriteGuard outer(cart);
        {
            // Guards nest, and one can be made from the notifier or from the providers; both hold
            // the same cart.
            app::CartWriteGuard inner(providers);
            cart.addWhenFree(item("v2", "1"));
            // Only addWhenFree() waits; direct operations still work under a guard. The waiting v2
            // is not in the cart yet, so clearing does not lose it.
            cart.clear(); // the road's own write goes through
            EXPECT_EQ(describe(providers.read(app::cartProvider)), "");
        }
        // The inner guard has ended but the outer one still holds the cart, so v3 waits behind v2.
        cart.addWhenFree(item("v3", "1"));
        EXPECT_TRUE(cart.writeHeld());
        EXPECT_EQ(describe(providers.read(app::cartProvider)), "");
    }
    EXPECT_FALSE(cart.writeHeld());
    // Releasing the outermost guard adds the waiting items in the order they were scanned, v2 then
    // v3.
    EXPECT_EQ(describe(providers.read(app::cartProvider)), "v2/-/-:1 v3/-/-:1 ");
}

} // namespace
} // namespace pos::test
