// Shifts, cash movements, returns and voids on the seeded till: rows, figures and outbox records.
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/store_documents.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <limits>

namespace pos::test {
namespace {

using app::CompleteReturnRequest;
using app::CompleteSaleRequest;
using app::ReturnRequest;
using app::SqliteConnection;
using core::CashMovementType;
using core::Decimal;
using core::Payment;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Adds the settings for returns and the calls these tests share to a till that already has an open
// shift. sell and returnOf both go through shift(), which finds the shift by till::shiftId, so a
// row with that id must exist whenever they are called.
class ShiftRecordsTest : public SeededTillTest {
protected:
    ShiftRecordsTest()
    {
        write([](SqliteConnection& c) {
            // A refund above 100 needs an approver, so a single soap at 250 is already past it.
            // Tests that look at the limit itself store another value.
            storeDeviceJson(c, "pos_settings", Json{{"refund_approval_threshold", 100}});
            // The manager may take returns too.
            c.exec("UPDATE staff_members SET permissions = '[\"returns.process\","
                   "\"returns.approve\",\"sales.void\",\"shifts.manage\"]' "
                   "WHERE id = 'u-manager'");
        });
    }

    // Sells a single line as the cashier and returns the sale's id. A refusal is not caught here:
    // it leaves as an exception and fails the test that called it.
    std::string sell(core::CartItem item, std::vector<Payment> payments,
                     std::optional<std::int64_t> tendered = std::nullopt)
    {
        CompleteSaleRequest request{.cart = core::Cart{{std::move(item)}},
                                    .maxDiscountPercent = Decimal::parse("5"),
                                    .payments = std::move(payments),
                                    .shift = shift(),
                                    .staffId = till::cashierId,
                                    .tendered = tendered};
        return awaitTask(records.completeSale(std::move(request))).saleId;
    }
    CompleteReturnRequest returnOf(std::string saleId, const char* quantity,
                                   std::optional<std::string> approverId = std::nullopt,
                                   const char* staffId = till::cashierId)
    {
        return CompleteReturnRequest{.approverId = std::move(approverId),
                                     .lines = {ReturnRequest{1, Decimal::parse(quantity), true}},
                                     .reason = " damaged ",
                                     .refundMethod = "cash",
                                     .saleId = std::move(saleId),
                                     .shift = shift(),
                                     .staffId = staffId};
    }
    std::vector<std::string> outboxTypes()
    {
        return read([](SqliteConnection& c) {
            std::vector<std::string> types;
            // Sorted by seq, so the list is the order in which the records were written.
            auto statement = c.prepare("SELECT type FROM outbox ORDER BY seq");
            while (statement.step())
                types.push_back(statement.text(0));
            return types;
        });
    }
    std::string lastPayload(const char* type)
    {
        return read([type](SqliteConnection& c) {
            auto statement =
                c.prepare("SELECT payload FROM outbox WHERE type = ? ORDER BY seq DESC LIMIT 1");
            statement.bind(1, type);
            // With no record of that type this gives "", which fails the comparison in the test
            // with a readable text.
            return statement.step() ? statement.text(0) : std::string();
        });
    }
    // The fixture opens a shift by itself, and while it is open startShift is refused with
    // shift_open.
    void noSeededShift()
    {
        write([](SqliteConnection& c) { c.exec("DELETE FROM shifts"); });
    }
};

// One shift with every kind of event, whose figures are then checked in the live summary, the Z
// report, the tables and the outbox. The amounts depend on each other, so a changed sale or
// movement changes nearly all the totals further down.
TEST_F(ShiftRecordsTest, AShiftFromOpenToZReport)
{
    noSeededShift();
    const app::Shift opened = awaitTask(records.startShift(5000, till::cashierId));
    EXPECT_EQ(awaitTask(records.openShift())->id(), opened.id());
    write([&](SqliteConnection& c) {
        // startShift gave the shift an id of its own. It is renamed before any sale or movement is
        // recorded under it, and `opened` keeps the old id.
        c.exec("UPDATE shifts SET id = '" + std::string(till::shiftId) + "'"); // for shift()
    });

    // Two soaps at 250 make 500. The customer hands over 1000, and the 500 of change must not
    // count as cash in the drawer.
    const std::string cashSale = sell(soapLine("2"), {Payment{"cash", 500}}, 1000);
    const std::string cardSale = sell(riceBagLine("1"), {Payment{"card", 5800}});
    const std::string voidedSale = sell(soapLine("1"), {Payment{"cash", 250}});

    // 2 of the bag's 5 units back, above the threshold of 100: the manager approves.
    EXPECT_EQ(refusal(records.completeReturn(returnOf(cardSale, "0.4"))), "approval_required");
    // The same return as the refused one. That it still goes through, and that one return is
    // counted in the end, shows that the refusal recorded nothing.
    const auto returned =
        awaitTask(records.completeReturn(returnOf(cardSale, "0.4", std::string(till::managerId))));
    // 0.4 of 5800 is 2320, and 0.4 of the bag's 5 units is the base quantity 2.000 checked below.
    EXPECT_EQ(returned.total, 2320);
    // The bag was paid by card and is refunded in cash, so the 2320 comes out of the drawer.
    EXPECT_EQ(returned.method, "cash");
    // In SQLite joining a NULL with || gives NULL, so this one text also proves that none of the
    // four columns is empty.
    EXPECT_EQ(text("SELECT approver_id || reason || quantity || base_quantity FROM returns "
                   "JOIN return_lines ON return_id = id"),
              std::string("u-managerdamaged0.4002.000"));

    awaitTask(records.voidSale(" wrong item ", voidedSale, till::managerId));
    awaitTask(records.moveCash(1000, "float", shift(), till::cashierId, CashMovementType::cashIn));
    awaitTask(records.moveCash(250, "bank", shift(), till::cashierId, CashMovementType::cashOut));
    // The inner query sorts the rows for group_concat to join. Void and return both put goods
    // back: soap goes 3 out and 1 in, rice 5 out and 2 in.
    EXPECT_EQ(text("SELECT group_concat(variant_id || '=' || quantity, ' ') FROM "
                   "(SELECT * FROM stock_levels ORDER BY variant_id)"),
              std::string("0000000000000000000000amox=30.000 v-rice=47.000 v-soap=98.000"));

    const auto live = awaitTask(records.summary(shift()));
    // 1250 is the cash handed over (1000 and 250) and 500 the change. Then come the opening 5000,
    // the 1000 paid in, the refund of 2320, the void of 250 and the 250 paid out, which leaves
    // 3930. The card sale plays no part.
    EXPECT_EQ(live.expectedCash, 1250 + 5000 + 1000 - 500 - 2320 - 250 - 250);

    // 3 of 1000, 1 of 500, 2 of 200 and 3 of 10 make 3930, the expected cash, so the variance is
    // 0. The manager closes the shift the cashier opened.
    const auto closed = awaitTask(records.closeShift(
        shift(), {{1000, 3}, {50, 0}, {500, 1}, {200, 2}, {10, 3}}, std::nullopt, till::managerId));
    const core::ShiftSummary& z = closed.report.summary;
    EXPECT_EQ(closed.number, "T1Z000001"); // no Z block: the overflow series
    // The voided sale is still counted here and in the net: 500, 5800 and 250 make 6550. Voids and
    // returns are reported beside these figures, not taken off them.
    EXPECT_EQ(z.saleCount, 3);
    EXPECT_EQ(z.netSales, 6550);
    EXPECT_EQ(z.voidCount, 1);
    EXPECT_EQ(z.voidTotal, 250);
    EXPECT_EQ(z.returnCount, 1);
    EXPECT_EQ(z.returnTotal, 2320);
    EXPECT_EQ(z.expectedCash, 3930);
    EXPECT_EQ(closed.report.countedCash, 3930);
    EXPECT_EQ(closed.report.variance, 0);
    // The count of no 50s is dropped from the stored denominations. The missing note needs ifnull,
    // or the whole joined text would be NULL.
    EXPECT_EQ(text("SELECT z_number || counted_cash || expected_cash || denominations || "
                   "ifnull(note, 'none') FROM shifts"),
              std::string("T1Z00000139303930[{\"value\":1000,\"count\":3},"
                          "{\"value\":500,\"count\":1},{\"value\":200,\"count\":2},"
                          "{\"value\":10,\"count\":3}]none"));

    // One record for each accepted action in the order it was done, and none for the return that
    // was refused.
    EXPECT_THAT(outboxTypes(),
                ElementsAre("shift.opened", "sale.completed", "sale.completed", "sale.completed",
                            "return.completed", "sale.voided", "cash.moved", "cash.moved",
                            "shift.closed"));
    // Compared as exact text, so the order of the keys and the explicit null of the note are fixed
    // too.
    EXPECT_EQ(lastPayload("shift.closed"),
              "{\"shift_id\":\"" + std::string(till::shiftId) +
                  "\",\"number\":\"T1Z000001\",\"denominations\":[{\"value\":1000,\"count\":3},"
                  "{\"value\":500,\"count\":1},{\"value\":200,\"count\":2},"
                  "{\"value\":10,\"count\":3}],\"note\":null,\"expected_cash\":3930,"
                  "\"sale_count\":3,\"net\":6550,\"return_count\":1,\"void_count\":1}");
    // The record names who closed the shift, not who opened it.
    EXPECT_EQ(text("SELECT staff_id FROM outbox WHERE type = 'shift.closed'"),
              std::string(till::managerId));
    EXPECT_EQ(awaitTask(records.openShift()), std::nullopt);
}

// The second of two equal calls must be refused and leave no trace, for opening and for closing,
// and a new shift must still open after the close.
TEST_F(ShiftRecordsTest, DoubleOpenAndDoubleCloseLeaveOneShiftOneZAndOneRecord)
{
    EXPECT_EQ(refusal(records.startShift(0, till::cashierId)), "shift_open");
    // A copy from before the close. The second close passes it again, still looking open, so it
    // must be judged by the stored row.
    const app::Shift open = shift();
    awaitTask(records.closeShift(open, {}, "end", till::cashierId));
    EXPECT_EQ(refusal(records.closeShift(open, {}, "again", till::cashierId)), "shift_closed");
    EXPECT_EQ(number("SELECT count(*) FROM shifts WHERE closed_at IS NULL"), 0);
    // The note is still "end" and not "again", and closing without a count stores an empty list.
    EXPECT_EQ(text("SELECT note || denominations FROM shifts"), std::string("end[]"));
    // The fixture's shift was put in without an outbox record, so the one close is the whole list.
    EXPECT_THAT(outboxTypes(), ElementsAre("shift.closed"));

    awaitTask(records.startShift(0, till::cashierId));
    EXPECT_EQ(refusal(records.startShift(0, till::cashierId)), "shift_open");
    EXPECT_EQ(number("SELECT count(*) FROM shifts WHERE closed_at IS NULL"), 1);
}

// Starts a sale and a close together and accepts either winner. What may not happen is a sale that
// is recorded but missing from the Z report.
TEST_F(ShiftRecordsTest, ASaleStartedWithTheCloseIsInTheZReportOrRefused)
{
    // The sale is started first in both rounds; what changes is which of the two tasks is awaited
    // first.
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        // The first round closed the shift, so the second gets a new one, opened an hour before
        // the server's time. It is inserted directly, with no record in the outbox.
        if (order == 1) {
            write([](SqliteConnection& c) { c.exec("DELETE FROM outbox"); });
            noSeededShift();
            write([](SqliteConnection& c) { openSeededShift(c, till::serverMs / 1000 - 3600); });
        }
        CompleteSaleRequest request{.cart = core::Cart{{soapLine("1")}},
                                    .maxDiscountPercent = Decimal::parse("5"),
                                    .payments = {Payment{"card", 250}},
                                    .shift = shift(),
                                    .staffId = till::cashierId};
        // Both tasks are started before either is awaited, so that neither has to be finished when
        // the other begins.
        auto sale = records.completeSale(std::move(request));
        auto close = records.closeShift(shift(), {}, std::nullopt, till::cashierId);
        std::string refused;
        std::optional<app::ClosedShift> closed;
        if (order == 0) {
            refused = refusal(std::move(sale));
            closed = awaitTask(std::move(close));
        } else {
            closed = awaitTask(std::move(close));
            refused = refusal(std::move(sale));
        }
        // Counted after both tasks have ended, since a count between them could miss a sale still
        // to come.
        const std::int64_t sold = number("SELECT count(*) FROM sales");
        // Either the sale was in time and the report counts it, 1 and 1, or it came too late, was
        // refused as shift_closed and left no row.
        if (refused.empty()) {
            EXPECT_EQ(closed->report.summary.saleCount, sold);
            EXPECT_EQ(sold, 1);
        } else {
            EXPECT_EQ(refused, "shift_closed");
            EXPECT_EQ(sold, 0);
        }
        // Clears the lines and payments and then the sales they belong to. A sale left over would
        // make the second round count 2.
        write([](SqliteConnection& c) {
            c.exec("DELETE FROM sale_payments");
            c.exec("DELETE FROM sale_lines");
            c.exec("DELETE FROM sales");
        });
    }
}

// The limits of a plain cash movement: the amount, the reason and who may make it. The amounts
// stay small so that the drawer's contents never matter.
TEST_F(ShiftRecordsTest, CashMovements)
{
    // The cashier has no shifts.manage and passes as the owner of the shift; the manager passes by
    // the permission. A reason of Unicode spaces counts as blank, like one of ordinary spaces.
    const struct {
        const char* what;
        std::int64_t amount;
        const char* reason;
        const char* staffId;
        std::string refusal;
    } cases[] = {
        {"one minor unit", 1, "change", till::cashierId, ""},
        {"nothing", 0, "change", till::cashierId, "amount_invalid"},
        {"a blank reason", 5, "  ", till::cashierId, "reason_required"},
        {"a reason of no-break and ideographic spaces", 5, "\u00a0\u3000\u00a0", till::cashierId,
         "reason_required"},
        {"a member without shifts.manage", 5, "change", till::nullPermissionsId, "not_shift_owner"},
        {"a member with shifts.manage", 5, "change", till::managerId, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal(records.moveCash(c.amount, c.reason, shift(), c.staffId,
                                           CashMovementType::cashOut)),
                  c.refusal);
    }
    // The two accepted movements and nothing else, sorted by amount, so none of the refused ones
    // left a row.
    EXPECT_EQ(text("SELECT group_concat(staff_id || ':' || type || ':' || amount, ' ') FROM "
                   "(SELECT * FROM cash_movements ORDER BY amount)"),
              std::string("u-cashier:cash_out:1 u-manager:cash_out:5"));
}

// Mended: a cash out beyond the drawer was recorded without an approver, by any direct call, and
// one the shift's figures cannot hold broke them for good.
TEST_F(ShiftRecordsTest, CashOutBeyondTheDrawerNeedsAnApproverRecordedWithTheMovement)
{
    // 2 to the power 62. One such amount fits in 64 signed bits, but two add up to 2 to the power
    // 63, one more than the largest value.
    constexpr std::int64_t huge = std::int64_t{1} << 62;
    // The drawer starts each case with the opening 5000, so 5000 may go out alone and 5001 needs
    // an approver. For cash in, 5000 plus the largest 64-bit value overflows and is refused, while
    // 5000 plus `huge` still fits.
    const struct {
        const char* what;
        CashMovementType type;
        std::int64_t earlier; // an approved cash out recorded first, 0 for none
        std::int64_t amount;
        std::optional<std::string> approver;
        std::string refusal;
        // Null means that the movement was refused and no row is expected. "-" means a row without
        // an approver, which is also right when one was named but not needed.
        const char* recordedApprover; // in the row and the outbox record; "-" for none
    } cases[] = {
        {"all the drawer holds", CashMovementType::cashOut, 0, 5000, std::nullopt, "", "-"},
        {"within the drawer, an approver given is not needed", CashMovementType::cashOut, 0, 5000,
         till::managerId, "", "-"},
        {"beyond the drawer alone", CashMovementType::cashOut, 0, 5001, std::nullopt,
         "approval_required", nullptr},
        {"beyond, approved by a member without shifts.manage", CashMovementType::cashOut, 0, 5001,
         till::cashierId, "role_not_allowed", nullptr},
        {"beyond, approved by one without any permission", CashMovementType::cashOut, 0, 5001,
         till::nullPermissionsId, "role_not_allowed", nullptr},
        {"beyond, approved by a manager", CashMovementType::cashOut, 0, 5001, till::managerId, "",
         till::managerId},
        {"a drawer already below zero", CashMovementType::cashOut, 6000, 1, std::nullopt,
         "approval_required", nullptr},
        {"a second cash out the figures cannot hold", CashMovementType::cashOut, huge, huge,
         till::managerId, "amount_invalid", nullptr},
        {"a cash in the expected cash cannot hold", CashMovementType::cashIn, 0,
         std::numeric_limits<std::int64_t>::max(), std::nullopt, "amount_invalid", nullptr},
        {"a large cash in needs nobody", CashMovementType::cashIn, 0, huge, std::nullopt, "", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write([](SqliteConnection& connection) {
            // Movements of the case before would change what the drawer holds, and their records
            // would turn up in the outbox query below.
            connection.exec("DELETE FROM cash_movements");
            connection.exec("DELETE FROM outbox");
        });
        // The earlier cash out goes beyond the drawer itself and so needs the manager. 6000 out of
        // 5000 leaves the drawer at minus 1000, where even 1 more needs approval.
        if (c.earlier)
            awaitTask(records.moveCash(c.earlier, "earlier", shift(), till::cashierId,
                                       CashMovementType::cashOut, std::string(till::managerId)));
        // The reason "bank" marks the movement under test; both queries below look for it and so
        // pass over the "earlier" one.
        EXPECT_EQ(refusal(records.moveCash(c.amount, "bank", shift(), till::cashierId, c.type,
                                           c.approver)),
                  c.refusal);
        // A refusal expects "", which is what ifnull makes of group_concat when no row matches.
        const std::string recorded =
            c.recordedApprover ? std::string("u-cashier:") + c.recordedApprover : std::string();
        EXPECT_EQ(text("SELECT ifnull(group_concat(staff_id || ':' || ifnull(approver_id, '-')), "
                       "'') FROM cash_movements WHERE reason = 'bank'"),
                  recorded);
        // The outbox record must name the same approver as the row, as both are written for the
        // same movement.
        EXPECT_EQ(text("SELECT ifnull(group_concat(staff_id || ':' || ifnull(approver_id, '-')), "
                       "'') FROM outbox WHERE type = 'cash.moved' AND payload LIKE '%bank%'"),
                  recorded);
    }
}

// Tells apart what each state blocks. After too long offline neither a movement nor a new shift is
// allowed; with a suspect clock just the new shift is refused. The close goes through in both.
TEST_F(ShiftRecordsTest, OfflineLimitAndClockChange)
{
    clocks.pass(72h);
    EXPECT_EQ(refusal(records.moveCash(5, "x", shift(), till::cashierId, CashMovementType::cashIn)),
              "offline_limit_reached");
    // Past the limit the shift can still be closed, so a till that stays offline can finish its
    // day.
    awaitTask(records.closeShift(shift(), {}, std::nullopt, till::cashierId));
    EXPECT_EQ(refusal(records.startShift(0, till::cashierId)), "offline_limit_reached");

    // Synced again: a fresh anchor ends the offline time.
    write([this](app::Transaction& tx) {
        // The new anchor is 72 hours on, as far as the fake clocks have moved, so the server's
        // time and the elapsed time agree.
        clock.anchor(tx, till::serverMs + 72 * 3'600'000);
        SqliteConnection& c = tx;
        // Opens the closed shift again, because the movement and the close below need one and
        // startShift is about to be tested as refused.
        c.exec("UPDATE shifts SET closed_at = NULL");
        storeDeviceText(c, "clock_suspect", "backwards");
    });
    // The suspect clock is already stored at this point and does not stop a movement.
    EXPECT_EQ(refusal(records.moveCash(5, "x", shift(), till::cashierId, CashMovementType::cashIn)),
              "");
    awaitTask(records.closeShift(shift(), {}, std::nullopt, till::cashierId));
    EXPECT_EQ(refusal(records.startShift(0, till::cashierId)), "clock_suspect");
}

// Each accepted case returns one soap for 250. Three of the five cases are accepted, which the
// sale of four soaps covers.
TEST_F(ShiftRecordsTest, RefundApprovalAtTheThreshold)
{
    const std::string sale = sell(soapLine("4"), {Payment{"card", 1000}});
    write([](SqliteConnection& c) {
        // 250 is not above 250.9, whether or not the fraction is cut off, so the first return
        // needs no approval.
        storeDeviceJson(c, "pos_settings", Json{{"refund_approval_threshold", 250.9}});
    });
    const struct {
        const char* what;
        std::optional<std::string> approver;
        const char* staffId;
        std::string refusal;
        // The approver is recorded when the approval was needed. One named for a refund within the
        // limit, or for a member who holds returns.approve, is left out.
        std::optional<std::string> recorded;
    } cases[] = {
        {"exactly the threshold", till::managerId, till::cashierId, "", std::nullopt},
        {"one unit above, no approver", std::nullopt, till::cashierId, "approval_required",
         std::nullopt},
        {"an approver without returns.approve", till::cashierId, till::cashierId,
         "role_not_allowed", std::nullopt},
        {"one unit above, approved", till::managerId, till::cashierId, "", till::managerId},
        {"a holder of returns.approve", till::cashierId, till::managerId, "", std::nullopt},
    };
    int step = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Before the second case, and for the rest of the table, the limit drops to 249, so the
        // same refund of 250 is one unit above it.
        if (step++ == 1)
            write([](SqliteConnection& connection) {
                storeDeviceJson(connection, "pos_settings",
                                Json{{"refund_approval_threshold", 249}});
            });
        EXPECT_EQ(refusal(records.completeReturn(returnOf(sale, "1", c.approver, c.staffId))),
                  c.refusal);
        if (c.refusal.empty()) {
            // The highest return number is the return just made; the last outbox record below
            // belongs to it as well.
            const auto approver = text("SELECT approver_id FROM returns ORDER BY number DESC");
            EXPECT_EQ(approver, c.recorded);
            EXPECT_EQ(text("SELECT approver_id FROM outbox ORDER BY seq DESC"), c.recorded);
        }
    }
}

// A return is first known to the till alone and later comes back in the server's documents too.
// The sale must show 1 returned and 250 refunded at both times, never the sum of the two.
TEST_F(ShiftRecordsTest, AReturnOfAPulledSaleCountsOnceBeforeAndAfterTheServerHasIt)
{
    // Two soaps for 500, sold elsewhere: the till has the sale from the documents and not from its
    // own sales.
    Json sale = {{"id", "s-front"},
                 {"number", "F-1"},
                 {"occurred_at", "2026-03-10T09:00:00Z"},
                 {"total", 500},
                 {"lines",
                  {{{"line_no", 1},
                    {"variant_id", till::soap},
                    {"product_name", "Soap"},
                    {"quantity", "2"},
                    {"base_quantity", "2"},
                    {"line_total", 500},
                    {"tax_amount", 68}}}}};
    write([&](SqliteConnection& c) { storeDocuments(c, Json::array({sale}), Json::array()); });
    app::StoreDocuments documents(db());
    // Reads the sale anew on each call and gives the first line as returned quantity and refund,
    // such as "1.000/250".
    const auto returnedOf = [&] {
        const auto line = awaitTask(documents.sale("s-front"))->lines.at(0);
        return line.returnedBaseQuantity.toString() + "/" + std::to_string(line.refunded);
    };

    // One of two soaps for 500 refunds 250. That is above the fixture's limit of 100, hence the
    // manager.
    awaitTask(records.completeReturn(returnOf("s-front", "1", std::string(till::managerId))));
    EXPECT_EQ(returnedOf(), "1.000/250");
    // The number was copied from the pulled document, as the sale was not made on this till.
    EXPECT_EQ(text("SELECT sale_number FROM returns"), std::string("F-1"));

    // The server took the return in; its next documents count it.
    sale["returned"] = {{{"line_no", 1}, {"returned_base_quantity", "1"}, {"refunded", 250}}};
    // The return's record is marked synced before the documents are stored, in the same write, as
    // it would be once the server had taken it in.
    write([&](SqliteConnection& c) {
        c.exec("UPDATE outbox SET state = 'synced' WHERE type = 'return.completed'");
        storeDocuments(c, Json::array({sale}), Json::array());
    });
    // The till's own row is marked as contained in the server's figures. Counted beside them it
    // would give 2.000/500.
    EXPECT_EQ(number("SELECT reflected FROM returns"), 1);
    EXPECT_EQ(returnedOf(), "1.000/250");
    // A pulled sale can take a return here but not a void.
    EXPECT_EQ(refusal(records.voidSale("x", "s-front", till::managerId)), "shift_closed");
}

// Uses two shifts, an earlier closed one and a later open one. The first sale belongs to the
// earlier shift, the next two to the later, and one more comes from another register.
TEST_F(ShiftRecordsTest, VoidAndReturnRefusals)
{
    const std::string earlier = sell(soapLine("1"), {Payment{"card", 250}});
    // From here shift() gives the closed shift, as it still finds the seeded id. The calls that
    // should pass take later() instead, and the last case uses shift() because it is closed.
    write([](SqliteConnection& c) {
        c.exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
               "VALUES ('later', 'act-1', 3, 'u-cashier', 0, 1)");
        c.exec("UPDATE shifts SET closed_at = 2 WHERE id <> 'later'");
    });
    const auto later = [&] {
        return read([this](SqliteConnection& c) {
            return app::select(c, db().shifts()).where(db().shifts().id() == "later").getSingle();
        });
    };
    const auto sellLater = [&](const char* quantity) {
        // The payment is 250 for each piece, worked out with stoll, so the quantity has to be a
        // whole number.
        CompleteSaleRequest request{.cart = core::Cart{{soapLine(quantity)}},
                                    .maxDiscountPercent = Decimal::parse("5"),
                                    .payments = {Payment{"card", 250 * std::stoll(quantity)}},
                                    .shift = later(),
                                    .staffId = till::cashierId};
        return awaitTask(records.completeSale(std::move(request))).saleId;
    };
    const auto returnLater = [&](std::string sale, const char* quantity) {
        // returnOf fills in the seeded shift, which is closed by now, so it is replaced before the
        // request is sent.
        auto request = returnOf(std::move(sale), quantity, std::string(till::managerId));
        request.shift = later();
        return refusal(records.completeReturn(std::move(request)));
    };
    // Two pieces, enough for the two accepted returns and one that goes too far. The other sale is
    // kept free of returns so that it can be voided.
    const std::string returnedSale = sellLater("2");
    const std::string voidedSale = sellLater("1");
    write([](SqliteConnection& c) {
        storeDocuments(c,
                       Json::array({Json{{"id", "s-other"},
                                         {"number", "B-1"},
                                         {"occurred_at", "2026-03-10T09:00:00Z"},
                                         {"total", 0},
                                         {"lines", Json::array()}}}),
                       Json::array());
    });

    // The cases are steps of one story and must stay in this order. The first return is what
    // blocks the void, the second uses up the two pieces so that the third is too many, and the
    // void makes the later void and return fail.
    const struct {
        const char* what;
        // A function rather than a result, so that each step runs in its turn in the loop and not
        // while the table is being built.
        std::function<std::string()> act;
        std::string refusal;
    } cases[] = {
        {"void of another register's sale",
         [&] { return refusal(records.voidSale("x", "s-other", till::managerId)); },
         "shift_closed"},
        {"void of an earlier shift's sale",
         [&] { return refusal(records.voidSale("x", earlier, till::managerId)); }, "shift_closed"},
        {"void without sales.void",
         [&] { return refusal(records.voidSale("x", voidedSale, till::cashierId)); },
         "role_not_allowed"},
        {"first return", [&] { return returnLater(returnedSale, "1"); }, ""},
        {"void after a return",
         [&] { return refusal(records.voidSale("x", returnedSale, till::managerId)); },
         "has_returns"},
        {"second return up to the sold quantity", [&] { return returnLater(returnedSale, "1"); },
         ""},
        {"third return beyond it", [&] { return returnLater(returnedSale, "1"); }, "over_return"},
        {"void", [&] { return refusal(records.voidSale("x", voidedSale, till::managerId)); }, ""},
        {"void again", [&] { return refusal(records.voidSale("x", voidedSale, till::managerId)); },
         "already_voided"},
        {"return after a void", [&] { return returnLater(voidedSale, "1"); }, "sale_voided"},
        {"a fraction of a whole-unit line",
         [&] {
             // The unit is set here and not earlier, after the soap was sold. The refusal of 0.5
             // therefore rests on the catalogue as it is when the goods come back.
             write([](SqliteConnection& c) {
                 writeCatalogRows(c, "units",
                                  {{{"id", "u-pc"}, {"name", "piece"}, {"allows_decimal", false}}});
                 c.exec("UPDATE products SET unit_id = 'u-pc' WHERE id = 'p-soap'");
             });
             return returnLater(earlier, "0.5");
         },
         "quantity_not_whole"},
        {"a return in a closed shift",
         [&] {
             // A whole piece with an approver, of a sale that has no returns, so the closed shift
             // is the one thing left to refuse it.
             return refusal(
                 records.completeReturn(returnOf(earlier, "1", std::string(till::managerId))));
         },
         "shift_closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(), c.refusal);
    }
    // The two returns and the one void that were accepted; the refused steps added no rows.
    EXPECT_EQ(number("SELECT count(*) FROM returns"), 2);
    EXPECT_EQ(number("SELECT count(*) FROM sale_voids"), 1);
}

} // namespace
} // namespace pos::test
