// Every outbox payload, key by key in its order, with its nulls present.
#include "pos_app/pos/outbox_events.h"
#include "tests/support/seeded_till.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <set>

namespace pos::test {
namespace {

using app::DateTime;
using core::Decimal;
using core::Discount;
using core::DiscountType;
using std::chrono::milliseconds;

// Milliseconds are counted from the start of 1970 in UTC, so 1773144000500 is
// 2026-03-10T12:00:00.500Z.
DateTime at(std::int64_t ms)
{
    return DateTime(milliseconds(ms));
}

// Payloads are compared as written text, which makes the order of keys and the presence of null
// members part of the check. Comparing parsed values against a lookup by key would not show a
// member that had gone missing.
TEST(OutboxEvents, EachPayloadInItsKeyOrder)
{
    // One line has a discount and no lot, the other a lot and no discount. The payload shows the
    // difference in treatment: line_discount is written as null when absent, while lot_id is left
    // out for a line without a lot.
    const core::Cart held{
        {soapLine("1.25").withLineDiscount(Discount{DiscountType::amount, Decimal::parse("5")}),
         medicineLine("2", till::lotB)},
        Discount{DiscountType::percent, Decimal::parse("2.5")}};
    const std::vector<core::CartItem> quoted{carrierBagLine("3")};
    // Three bags at 20 give a gross of 60, with no discount and no tax, so the line total, the
    // subtotal and the total in the quotation's text are all 60.
    const core::PricedCart quotedPrice = core::Cart{quoted}.price(Decimal::parse("100"));
    // An empty discount must appear in the quotation's payload as null.
    const std::optional<Discount> noDiscount;
    // Both shift-closing cases share these figures, and each has a different value so that two
    // swapped members would show. The payload names netSales "net".
    core::ShiftSummary summary;
    summary.expectedCash = 15000;
    summary.saleCount = 4;
    summary.netSales = 9100;
    summary.returnCount = 1;
    summary.voidCount = 2;

    // In the return, the line amounts 300 and 100 make the total of 400, and the taxes 41 and 0
    // make 41. The one refund entry carries the whole total with its method.
    const struct {
        const char* what;
        // This is a view, and several cases take it from an event that is gone once the row is
        // built. The type text must therefore outlive the event object.
        std::string_view type;
        // In the clock case the time goes from 12:00:00.500 to 11:50:29.999, a change of -570.501
        // seconds. It is written as -570, so the fraction is cut towards zero; rounding to the
        // nearest second would give -571.
        Json payload;
        // Quantities and percentages are written as text with three decimals, "1.25" as "1.250",
        // while money amounts are whole numbers.
        const char* text;
    } cases[] = {
        {"sale voided", app::SaleVoidedEvent{"v1", "s1", "Wrong item"}.type(),
         app::SaleVoidedEvent{"v1", "s1", "Wrong item"}.payload(),
         R"({"void_id":"v1","sale_id":"s1","reason":"Wrong item"})"},
        {"return of two lines", app::outbox_type::returnCompleted,
         app::ReturnCompletedEvent{"r1",
                                   "s1",
                                   "sh1",
                                   "R1-R000001",
                                   "Damaged",
                                   {{1, Decimal::parse("1.5"), "restock", 300, 41},
                                    {3, Decimal::parse("2"), "write_off", 100, 0}},
                                   "cash",
                                   400,
                                   41}
             .payload(),
         R"({"return_id":"r1","sale_id":"s1","shift_id":"sh1","number":"R1-R000001",)"
         R"("reason":"Damaged","lines":[{"line_no":1,"quantity":"1.500","disposition":"restock",)"
         R"("amount":300,"tax_amount":41},{"line_no":3,"quantity":"2.000",)"
         R"("disposition":"write_off","amount":100,"tax_amount":0}],)"
         R"("refunds":[{"method":"cash","amount":400}],"total":400,"tax_total":41})"},
        {"quotation without customer", app::outbox_type::quotationCreated,
         app::QuotationCreatedEvent{"q1",
                                    "Q-000009",
                                    {quoted, quotedPrice, noDiscount},
                                    core::CalendarDate(2026, 3, 24),
                                    std::nullopt,
                                    std::nullopt}
             .payload(),
         R"({"quotation_id":"q1","number":"Q-000009","lines":[{"variant_id":"v-bag",)"
         R"("pack_size_id":null,"quantity":"3.000","unit_price":20,"line_discount":null,)"
         R"("tax_id":null,"tax_rate":"0.000","tax_inclusive":false,"line_gross":60,)"
         R"("line_discount_amount":0,"cart_discount_amount":0,"tax_amount":0,"line_total":60}],)"
         R"("cart_discount":null,"subtotal":60,"discount_total":0,"tax_total":0,"total":60,)"
         R"("valid_until":"2026-03-24","customer_name":null,"customer_phone":null})"},
        {"quotation cancelled", app::outbox_type::quotationCancelled,
         app::QuotationCancelledEvent{"q1"}.payload(), R"({"quotation_id":"q1"})"},
        {"held sale without label",
         app::HeldSaleCreatedEvent{"h1", "sh1", std::nullopt, held}.type(),
         app::HeldSaleCreatedEvent{"h1", "sh1", std::nullopt, held}.payload(),
         R"({"held_sale_id":"h1","shift_id":"sh1","label":null,"lines":[{"variant_id":"v-soap",)"
         R"("pack_size_id":null,"quantity":"1.250","line_discount":{"type":"amount",)"
         R"("value":"5.000"}},{"variant_id":"0000000000000000000000amox","pack_size_id":null,)"
         R"("quantity":"2.000","line_discount":null,"lot_id":"0000000000000000000000lotb"}],)"
         R"("cart_discount":{"type":"percent","value":"2.500"}})"},
        {"held sale resumed", app::HeldSaleTakenEvent{"h1", true}.type(),
         app::HeldSaleTakenEvent{"h1", true}.payload(), R"({"held_sale_id":"h1"})"},
        {"held sale discarded", app::HeldSaleTakenEvent{"h1", false}.type(),
         app::HeldSaleTakenEvent{"h1", false}.payload(), R"({"held_sale_id":"h1"})"},
        {"shift opened", app::outbox_type::shiftOpened,
         app::ShiftOpenedEvent{"sh1", 5000}.payload(), R"({"shift_id":"sh1","opening_cash":5000})"},
        {"shift closed, a face value counted as 0 left out", app::outbox_type::shiftClosed,
         app::ShiftClosedEvent{
             "sh1", "Z-000002", {{1000, 3}, {500, 0}, {50, 7}}, "Till short", summary}
             .payload(),
         R"({"shift_id":"sh1","number":"Z-000002","denominations":[{"value":1000,"count":3},)"
         R"({"value":50,"count":7}],"note":"Till short","expected_cash":15000,"sale_count":4,)"
         R"("net":9100,"return_count":1,"void_count":2})"},
        {"shift closed with nothing counted", app::outbox_type::shiftClosed,
         app::ShiftClosedEvent{"sh1", "Z-000003", {{1000, 0}}, std::nullopt, summary}.payload(),
         R"({"shift_id":"sh1","number":"Z-000003","denominations":[],"note":null,)"
         R"("expected_cash":15000,"sale_count":4,"net":9100,"return_count":1,"void_count":2})"},
        {"cash out", app::outbox_type::cashMoved,
         app::CashMovedEvent{"m1", "sh1", core::CashMovementType::cashOut, 2000, "Change run"}
             .payload(),
         R"({"movement_id":"m1","shift_id":"sh1","type":"cash_out","amount":2000,)"
         R"("reason":"Change run"})"},
        {"clock set back, with microsecond-free times", app::outbox_type::clockChanged,
         app::ClockChangedEvent{
             app::ClockChange{"backwards", at(1'773'144'000'500), at(1'773'143'429'999)},
             at(1'773'144'600'000)}
             .payload(),
         R"({"kind":"backwards","detected_at":"2026-03-10T12:10:00.000Z",)"
         R"("device_time_before":"2026-03-10T12:00:00.500Z",)"
         R"("device_time_after":"2026-03-10T11:50:29.999Z","change_seconds":-570})"},
    };
    // Collects the types the cases use. Types that occur in more than one case, such as the closed
    // shift, count once.
    std::set<std::string_view> types;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writing the payload out keeps its members in the order they were added, so moving a
        // member in an event breaks its case here even if the values are right.
        EXPECT_EQ(c.payload.dump(), c.text);
        types.insert(c.type);
    }
    // With "sale.completed" (the sale's own tests), every type the outbox knows.
    types.insert(app::outbox_type::saleCompleted);
    // The sets must match in both directions. A type added to the outbox's list without a case
    // here fails, and so does an event whose type the list does not know.
    EXPECT_EQ(
        types,
        std::set<std::string_view>(app::outbox_type::all.begin(), app::outbox_type::all.end()));
}

} // namespace
} // namespace pos::test
