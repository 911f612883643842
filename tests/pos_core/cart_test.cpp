/*
 * Checks cart lines from their fields to the JSON they are stored as and the prices they lead to.
 * Most tests start from one fully filled line and look at what a copy, a held line or a priced
 * cart makes of it. Quantities are cut to three decimals on the way out, which many expected
 * values rest on. The JSON tests cover both directions and separate input that reads as nothing
 * from input that throws.
 */
#include "pos_core/cart.h"
#include "pos_core/errors.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::core {
namespace {

using test::dec;

// A line with pack, tax, discount and lot filled in. Its quantity has a fourth decimal, which
// shows whether a result was cut or rounded: 1.2345 must become 1.234, not 1.235.
CartItem::Fields aspirin()
{
    return {.variantId = "var-1",
            .packSizeId = "pack-12",
            .productName = "Aspirin 500 mg",
            .quantity = dec("1.2345"),
            .unitPrice = 1299,
            .packFactor = dec("10"),
            .taxId = "vat-std",
            .taxRate = dec("15"),
            .taxInclusive = true,
            .lineDiscount = Discount{DiscountType::percent, dec("12.5")},
            .lot = LineLot{"lot-7", "A123", "2027-05-31"}};
}

TEST(HeldLine, WritesTheKeysInOrderWithThreeDecimals)
{
    // The dumped text is compared, so the order of the keys counts as much as the values. Of the
    // lot only its id is written.
    EXPECT_EQ(CartItem(aspirin()).heldLine().dump(),
              R"({"variant_id":"var-1","pack_size_id":"pack-12","quantity":"1.234",)"
              R"("line_discount":{"type":"percent","value":"12.500"},"lot_id":"lot-7"})");

    CartItem::Fields plain{
        .variantId = "var-2", .productName = "Bread", .quantity = dec("2"), .unitPrice = 250};
    // A missing pack or discount is written as null, but without a lot the lot_id key is left out
    // altogether.
    EXPECT_EQ(
        CartItem(plain).heldLine().dump(),
        R"({"variant_id":"var-2","pack_size_id":null,"quantity":"2.000","line_discount":null})");
}

TEST(CartItemCopies, ReplaceOneFieldAndKeepTheRest)
{
    const CartItem item(aspirin());
    const CartItem more = item.withQuantity(dec("3"));
    // Decimal equality includes the scale, so the copy has to keep 3 as given and not pad it to
    // 3.000.
    EXPECT_EQ(more.quantity(), dec("3"));
    EXPECT_EQ(more.lot(), item.lot());
    EXPECT_EQ(more.lineDiscount()->value, dec("12.5"));

    const CartItem plain = item.withLineDiscount(std::nullopt);
    EXPECT_FALSE(plain.lineDiscount());
    EXPECT_EQ(plain.quantity(), item.quantity());
    EXPECT_EQ(plain.lot(), item.lot());

    const CartItem noLot = item.withLot(std::nullopt);
    EXPECT_FALSE(noLot.lot());
    EXPECT_EQ(noLot.lineDiscount()->type, DiscountType::percent);
    EXPECT_EQ(noLot.productName(), "Aspirin 500 mg");
    EXPECT_EQ(noLot.taxId(), "vat-std");
}

TEST(CartItemCopies, BaseQuantityInBaseUnits)
{
    // The quantity is cut before it is multiplied by the pack factor: 1.234 × 10 = 12.340, whereas
    // 1.2345 × 10 would give 12.345.
    EXPECT_EQ(CartItem(aspirin()).baseQuantity(), dec("12.340"));
    CartItem::Fields single{.variantId = "v", .quantity = dec("2")};
    // With no pack factor set the base quantity equals the quantity, but still comes out with
    // three decimals.
    EXPECT_EQ(CartItem(single).baseQuantity(), dec("2.000"));
}

TEST(CartPrice, PairsPricedLinesWithItems)
{
    CartItem::Fields bread{
        .variantId = "var-2", .productName = "Bread", .quantity = dec("2"), .unitPrice = 250};
    const Cart cart{{CartItem(aspirin()), CartItem(bread)},
                    Discount{DiscountType::amount, dec("100")}};
    const PricedCart priced = cart.price(dec("0"));
    ASSERT_EQ(priced.lines.size(), 2u);
    EXPECT_EQ(priced.lines[0].lineGross, 1603); // 1.234 × 1299 = 1602.966
    EXPECT_EQ(priced.lines[0].baseQuantity, dec("12.340"));
    EXPECT_EQ(priced.lines[1].lineGross, 500);
    // The limit passed to price is 0, so the discounts in this cart are above it.
    EXPECT_TRUE(priced.needsApproval);
    EXPECT_EQ(Cart{}.price(dec("0")).total, 0);
}

TEST(DiscountJson, WritesTypeAndThreeDecimals)
{
    EXPECT_EQ(discountJson(std::nullopt).dump(), "null");
    EXPECT_EQ(discountJson(Discount{DiscountType::amount, dec("50")}).dump(),
              R"({"type":"amount","value":"50.000"})");
    // Cut toward zero, with the sign kept; writing does not refuse a negative value.
    EXPECT_EQ(discountJson(Discount{DiscountType::percent, dec("-12.34567")}).dump(),
              R"({"type":"percent","value":"-12.345"})");
}

TEST(DiscountJson, ReadsStoredAndReceivedForms)
{
    struct Case {
        const char* json;
        std::optional<Discount> discount;
    };
    // A type text that is not known, such as "cheque", reads as an amount, while a type that is
    // missing or not text gives no discount. The value may be a number or text, and its scale
    // survives: 12.5 and 12.500 are different expectations.
    const Case cases[] = {
        {R"({"type":"amount","value":50})", Discount{DiscountType::amount, dec("50")}},
        {R"({"type":"percent","value":"12.500"})", Discount{DiscountType::percent, dec("12.500")}},
        {R"({"type":"percent","value":12.5})", Discount{DiscountType::percent, dec("12.5")}},
        {R"({"type":"cheque","value":"5"})", Discount{DiscountType::amount, dec("5")}},
        {R"({"type":"percent"})", std::nullopt},
        {R"({"type":"percent","value":null})", std::nullopt},
        {R"({"type":5,"value":"1"})", std::nullopt},
        {R"({"value":"1"})", std::nullopt},
        {R"(["percent","1"])", std::nullopt},
        {R"("percent")", std::nullopt},
        {"null", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto discount = discountFromJson(Json::parse(c.json));
        // Must stop the test on a mismatch, since the checks below dereference both sides.
        ASSERT_EQ(discount.has_value(), c.discount.has_value());
        if (discount) {
            EXPECT_EQ(discount->type, c.discount->type);
            EXPECT_EQ(discount->value, c.discount->value);
        }
    }
    // A value that is present but is no decimal throws, unlike a missing or null one, which gives
    // no discount.
    EXPECT_THROW(discountFromJson(Json::parse(R"({"type":"amount","value":"1,5"})")), FormatError);
    EXPECT_THROW(discountFromJson(Json::parse(R"({"type":"amount","value":true})")), FormatError);
}

TEST(LineLotJson, ReadsOnlyThreeTexts)
{
    const LineLot lot{"lot-7", "A123", "2027-05-31"};
    EXPECT_EQ(lot.toJson().dump(),
              R"({"lot_id":"lot-7","lot_number":"A123","expires_on":"2027-05-31"})");
    EXPECT_EQ(LineLot::fromJson(lot.toJson()), lot);
    // Neither the order of the keys nor an extra key matters when reading.
    EXPECT_EQ(LineLot::fromJson(Json::parse(
                  R"({"expires_on":"2027-05-31","extra":1,"lot_number":"A123","lot_id":"lot-7"})")),
              lot);
    // One member that is missing or not text refuses the whole lot; nothing is filled in with a
    // default.
    const char* refused[] = {R"({"lot_id":"l","lot_number":"n","expires_on":20270531})",
                             R"({"lot_id":"l","expires_on":"2027-05-31"})", R"(["l","n","e"])",
                             R"("lot-7")", "null"};
    for (const char* json : refused) {
        SCOPED_TRACE(json);
        EXPECT_FALSE(LineLot::fromJson(Json::parse(json)));
    }
}

} // namespace
} // namespace pos::core
