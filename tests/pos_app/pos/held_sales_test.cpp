// Holding a cart and taking it back: the held-sale row and its outbox records.
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

using app::HoldCartRequest;
using core::Decimal;
using core::Discount;
using core::DiscountType;

// Each test holds or takes a cart through the till's records, then reads back the held-sale rows
// and the outbox records, so a change to one that leaves the other behind shows up here.
class HeldSalesTest : public SeededTillTest {
protected:
    // The shift is read when the request is built, not when it is held. A test that changes the
    // shift or the activation must build its request first, or the request would no longer carry
    // the earlier state.
    HoldCartRequest hold(core::Cart cart, std::optional<std::string> label = std::nullopt)
    {
        return HoldCartRequest{.cart = std::move(cart),
                               .label = std::move(label),
                               .shift = shift(),
                               .staffId = till::cashierId,
                               .staffName = "Staff u-cashier"};
    }
    // Gives copies of the rows as they stand now. A row read before a take keeps its old state,
    // which the taking test uses to take the same sale twice.
    std::vector<app::HeldSale> heldSales()
    {
        return read(
            [this](app::SqliteConnection& c) { return app::select(c, db().heldSales()).get(); });
    }
    static Json payloadOf(const app::OutboxData& record) { return Json::parse(record.payload()); }
};

TEST_F(HeldSalesTest, HoldKeepsLinesAndCartDiscountAsTheRecordDoes)
{
    const core::Cart discounted{{soapLine("2"), riceBagLine("1")},
                                Discount{DiscountType::percent, Decimal::parse("5")}};
    auto withDiscount = hold(discounted, "table 4");
    awaitTask(records.holdCart(std::move(withDiscount)));
    auto plain = hold(core::Cart{{medicineLine("1")}});
    awaitTask(records.holdCart(std::move(plain)));

    const auto rows = heldSales();
    const auto outboxRecords = outbox();
    // Both counts are asserted, not just expected, because the loop below indexes the outbox
    // records with the row index and would run past the end if one were short.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(outboxRecords.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Json payload = payloadOf(outboxRecords[i]);
        EXPECT_EQ(outboxRecords[i].type(), "held_sale.created");
        EXPECT_EQ(outboxRecords[i].staffId(), till::cashierId);
        EXPECT_EQ(payload["held_sale_id"], rows[i].id());
        EXPECT_EQ(payload["shift_id"], till::shiftId);
        // The stored column is text, so it is parsed before comparing. Spacing in the text
        // therefore plays no part in the match.
        EXPECT_EQ(Json::parse(rows[i].lines()), payload["lines"]);
        EXPECT_EQ(rows[i].state(), "open");
        // The row and its record carry one and the same time, so the holding must not read the
        // clock separately for each.
        EXPECT_EQ(rows[i].createdAt(), outboxRecords[i].occurredAt());
        EXPECT_EQ(rows[i].staffName(), "Staff u-cashier");
    }
    EXPECT_EQ(rows[0].label(), "table 4");
    // The discount was given as "5" and is stored with three decimals, "5.000". The same form must
    // go to the outbox, as the next check demands.
    EXPECT_EQ(Json::parse(*rows[0].cartDiscount()),
              (Json{{"type", "percent"}, {"value", "5.000"}}));
    EXPECT_EQ(payloadOf(outboxRecords[0])["cart_discount"], Json::parse(*rows[0].cartDiscount()));
    EXPECT_EQ(rows[1].label(), std::nullopt);
    EXPECT_EQ(rows[1].cartDiscount(), std::nullopt);
    // A missing discount has two forms: no value in the row, and null when read from the payload.
    EXPECT_EQ(payloadOf(outboxRecords[1])["cart_discount"], nullptr);
    // The medicine line was built without naming a lot and carries lot A, which must reach the
    // record so that the batch is still known when the cart is taken back.
    EXPECT_EQ(payloadOf(outboxRecords[1])["lines"][0]["lot_id"], till::lotA);
}

// The flag given to takeHeld picks the record: true writes held_sale.resumed and false writes
// held_sale.discarded. Either way the row ends as taken.
TEST_F(HeldSalesTest, TakingRecordsResumedOrDiscardedEvenWhenAlreadyTaken)
{
    auto request = hold(core::Cart{{soapLine("1")}});
    awaitTask(records.holdCart(std::move(request)));
    // Another register's held sale, as the store lists it.
    write([](app::SqliteConnection& c) {
        // Storing this list keeps the till's own held sale, hence the two rows below. The user's
        // name in the list becomes the row's staff name.
        storeHeldSales(c,
                       Json::array({Json{{"id", "held-other"},
                                         {"user", {{"name", "Ann"}}},
                                         {"cart", {{"lines", Json::array()}}},
                                         {"label", nullptr},
                                         {"created_at", "2026-03-10T12:00:00Z"}}}));
    });
    const auto held = heldSales();
    ASSERT_EQ(held.size(), 2u);
    // The checks below go by position, so the order of the two rows is settled before anything is
    // taken.
    ASSERT_EQ(held[1].id(), "held-other");
    EXPECT_EQ(held[1].staffName(), "Ann");
    awaitTask(records.takeHeld(held[0], true, till::cashierId));
    awaitTask(records.takeHeld(held[1], false, till::managerId));
    // This sale was discarded one line earlier, but the copy passed in was read before that. The
    // second take is not refused and writes a further record of its own.
    awaitTask(records.takeHeld(held[1], true, till::cashierId));

    for (const auto& row : heldSales())
        EXPECT_EQ(row.state(), "taken");
    const auto outboxRecords = outbox();
    // One record from the holding and three from the takes make four.
    ASSERT_EQ(outboxRecords.size(), 4u);
    const std::vector<std::tuple<std::string, std::string, std::string>> taken{
        {"held_sale.resumed", held[0].id(), till::cashierId},
        {"held_sale.discarded", held[1].id(), till::managerId},
        {"held_sale.resumed", held[1].id(), till::cashierId},
    };
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto& [type, id, staff] = taken[i];
        // The offset of one skips the held_sale.created record, which was written before the
        // takes.
        EXPECT_EQ(outboxRecords[i + 1].type(), type);
        EXPECT_EQ(payloadOf(outboxRecords[i + 1]), (Json{{"held_sale_id", id}}));
        // The record names whoever took the sale, not whoever held it: the manager for the
        // discard, the cashier for the others.
        EXPECT_EQ(outboxRecords[i + 1].staffId(), staff);
    }
}

TEST_F(HeldSalesTest, LotTrackedMedicineWithoutBatchIsNotHeld)
{
    // The soap line alone would be held without trouble. One lot-tracked line without its lot
    // refuses the whole cart.
    auto request = hold(core::Cart{{soapLine("1"), medicineLine("1").withLot(std::nullopt)}});
    EXPECT_EQ(refusal(records.holdCart(std::move(request))), "lot_required");
    // A refusal must leave no trace, neither a row nor a record, so the soap line may not be
    // stored on its own.
    EXPECT_TRUE(heldSales().empty());
    EXPECT_TRUE(outbox().empty());
}

TEST_F(HeldSalesTest, ACartIsHeldOnlyInTheOpenShiftOfTheActivationHeld)
{
    // Each case alters one thing the holding depends on and can put it back, so all cases run on
    // the same database.
    const struct {
        const char* name;
        std::function<void(app::SqliteConnection&)> change, undo;
    } cases[] = {
        {"the shift closed meanwhile",
         [](app::SqliteConnection& c) { c.exec("UPDATE shifts SET closed_at = 1773140000"); },
         [](app::SqliteConnection& c) { c.exec("UPDATE shifts SET closed_at = NULL"); }},
        {"a new activation",
         [](app::SqliteConnection& c) {
             storeDeviceJson(c, "activation", Json{{"id", "act-2"}, {"epoch", 4}});
         },
         [](app::SqliteConnection& c) {
             storeDeviceJson(c, "activation",
                             Json{{"id", till::activationId}, {"epoch", till::epoch}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = hold(core::Cart{{soapLine("1")}}); // the shift as the screen read it
        // The change comes between building the request and holding it. The refusal therefore has
        // to come from the state stored at the time of holding, since the request itself still
        // looks right.
        write(c.change);
        EXPECT_EQ(refusal(records.holdCart(std::move(request))), "shift_closed");
        EXPECT_TRUE(heldSales().empty());
        EXPECT_TRUE(outbox().empty());
        // Without the undo the next case would start from a closed shift or a foreign activation,
        // and its refusal would prove nothing about its own change.
        write(c.undo);
    }
    // The same cart is held once both changes are undone, which shows that the refusals came from
    // the changes and not from the cart.
    auto request = hold(core::Cart{{soapLine("1")}});
    awaitTask(records.holdCart(std::move(request)));
    EXPECT_EQ(heldSales().size(), 1u);
}

} // namespace
} // namespace pos::test
