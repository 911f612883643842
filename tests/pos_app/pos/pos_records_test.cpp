// The records writer's frame and the sale: rows, stock, batches, number and outbox record in one
// transaction, and everything that refuses or rolls back a sale.
#include "pos_app/data/device_keys.h"
#include "pos_app/pos/pos_records.h"
#include "pos_core/errors.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace pos::test {
namespace {

using app::CompleteSaleRequest;
using app::DateTime;
using app::SqliteConnection;
using core::Decimal;
using core::Discount;
using core::DiscountType;
using core::Payment;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

// Reads an expected payload from the golden directory and strips trailing newlines, since a text
// file usually ends with one and the payload it is compared with does not. If the file cannot be
// opened the result is an empty string, so the mistake shows up as a failed comparison and not as
// an exception here.
std::string golden(const char* name)
{
    std::ifstream file(std::filesystem::path(POS_TEST_GOLDEN_DIR) / name);
    std::stringstream text;
    text << file.rdbuf();
    std::string content = text.str();
    while (!content.empty() && content.back() == '\n')
        content.pop_back();
    return content;
}

// Works in place. The search resumes after the inserted text, so a replacement that itself
// contains the pattern is not expanded again. The pattern must not be empty: an empty one matches
// at every position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The expected times are built from whole seconds, so the millisecond constants of the till are
// divided by 1000 before they come here.
DateTime atSeconds(std::int64_t seconds)
{
    return DateTime(std::chrono::seconds(seconds));
}

// Builds requests and snapshots on top of the seeded till. The parameterised suites further down
// derive from it too, so a change to the default request or to the snapshot reaches every test in
// the file.
class PosRecordsTest : public SeededTillTest {
protected:
    // A sale by the cashier (5 % limit) in the open shift.
    CompleteSaleRequest sale(core::Cart cart, std::vector<Payment> payments,
                             std::optional<std::int64_t> tendered = std::nullopt,
                             std::optional<std::string> approverId = std::nullopt)
    {
        // The request carries the shift as read from the till at this moment. A test that alters
        // the shift must therefore decide whether it does so before or after building the request.
        // The 5 % limit is the one the tests also pass to Cart::price when they work out what to
        // pay.
        return CompleteSaleRequest{.approverId = std::move(approverId),
                                   .cart = std::move(cart),
                                   .maxDiscountPercent = Decimal::parse("5"),
                                   .payments = std::move(payments),
                                   .shift = shift(),
                                   .staffId = till::cashierId,
                                   .tendered = tendered};
    }
    // The smallest sale that goes through: one soap at 250, paid exactly by card, with no discount
    // and so no approver. The refusal tests start from it and spoil one thing at a time.
    CompleteSaleRequest soapByCard()
    {
        return sale(core::Cart{{soapLine("1")}}, {Payment{"card", 250}});
    }

    // Everything a sale writes, to show that a refused one wrote nothing.
    std::string writtenState()
    {
        // One line of text per query, with "null" where the query yields no text, so two snapshots
        // can be compared as plain strings. Rows that a sale only adds are counted. Figures that
        // it changes in place, such as the next receipt number, the stock quantities and the
        // batches inside the stored catalogue, are taken by value, because a count would not show
        // the change.
        return read([](SqliteConnection& c) {
            std::string state;
            for (const char* sql : {
                     "SELECT count(*) FROM sales",
                     "SELECT count(*) FROM sale_lines",
                     "SELECT count(*) FROM sale_payments",
                     "SELECT count(*) FROM outbox",
                     "SELECT next_value FROM number_blocks",
                     "SELECT group_concat(quantity) FROM stock_levels",
                     "SELECT value FROM device_values WHERE key = 'rv.catalog'",
                     "SELECT count(*) FROM device_values WHERE key LIKE 'rv.sale_lots.%'",
                 })
                state += c.firstText(sql).value_or("null") + "\n";
            return state;
        });
    }
};

TEST_F(PosRecordsTest, SeededSaleWritesItsRowsStockBatchesNumberAndOneOutboxRecord)
{
    // Two lines of one batch, a pack line, a line without a stock level, a line discount of each
    // kind and a cart discount beyond the cashier's limit, approved by the manager.
    const core::Cart cart{
        {soapLine("3").withLineDiscount(Discount{DiscountType::percent, Decimal::parse("10")}),
         medicineLine("2"),
         riceBagLine("1").withLineDiscount(Discount{DiscountType::amount, Decimal::parse("300")}),
         medicineLine("1"), carrierBagLine("1")},
        Discount{DiscountType::percent, Decimal::parse("12.5")}};
    // The list total is 750 + 900 + 5800 + 450 + 20 = 7920. The line discounts take 75 and 300,
    // leaving 7545, and 12.5 % of that is 943. The total is 7920 - 375 - 943 = 6602. Pricing the
    // cart here first makes a change in the seed prices fail at this point, before the row
    // comparisons.
    const core::PricedCart priced = cart.price(Decimal::parse("5"));
    ASSERT_TRUE(priced.needsApproval);
    ASSERT_EQ(priced.total, 6602);

    // The customer hands over 7000 for a cash payment of 6602, so 398 goes back. The manager is
    // named as approver because 10 % and 12.5 % are both above the cashier's 5 %.
    const auto result =
        awaitTask(records.completeSale(sale(cart, {Payment{"cash", 6602}}, 7000, till::managerId)));

    const std::string& id = result.saleId;
    EXPECT_EQ(id.size(), 26u);
    EXPECT_THAT(result.settled.rows, ElementsAre(core::PaymentRow{"cash", 6602, 7000}));
    EXPECT_EQ(result.settled.changeGiven, 398);

    // The device clock of the seeded till runs one hour behind the trusted time. Keeping the two
    // apart lets the test show that each is stored in its own column and that neither is copied
    // into the other.
    const auto trusted = atSeconds(till::serverMs / 1000);
    const auto device = atSeconds(till::serverMs / 1000 - 3600);
    const auto [sales, lines, payments] = read([this](SqliteConnection& c) {
        return std::tuple(app::select(c, db().sales()).get(),
                          app::select(c, db().saleLines()).get(),
                          app::select(c, db().salePayments()).get());
    });
    // 1318 is the sum of the discounts, 75 + 300 + 943. The tax of 82 comes from the soap alone
    // and is contained in the total, so it is not added to 6602.
    EXPECT_THAT(sales,
                ElementsAre(app::Sale(id, "R1-000001", till::shiftId, till::cashierId,
                                      till::managerId, trusted, device, "percent", "12.5", 7920,
                                      1318, 82, 6602, 7000, 398, std::nullopt)));
    using app::SaleLine;
    // The cart discount of 943 is spread over the lines as 84 + 113 + 687 + 56 + 3. The exact
    // shares include 112.485 for the first medicine line, 687.409 for the rice and 2.4997 for the
    // bag. Rounding all five down gives 941, and the two missing units sit on the lines with the
    // largest fractions, the bag and the medicine. The soap ends at 750 - 75 - 84 = 591, of which
    // 591 × 16 / 116 = 82 is tax.
    EXPECT_THAT(
        lines,
        ElementsAre(
            SaleLine(id, 1, till::soap, std::nullopt, "Soap", "3.000", "3.000", 250, "percent",
                     "10", till::vat, "16.000", true, 750, 75, 84, 82, 591),
            SaleLine(id, 2, till::medicine, std::nullopt, "Amoxicillin 250mg", "2.000", "2.000",
                     450, std::nullopt, std::nullopt, std::nullopt, "0.000", false, 900, 0, 113, 0,
                     787),
            SaleLine(id, 3, till::rice, till::riceBag, "Rice (5 kg bag)", "1.000", "5.000", 5800,
                     "amount", "300", std::nullopt, "0.000", false, 5800, 300, 687, 0, 4813),
            SaleLine(id, 4, till::medicine, std::nullopt, "Amoxicillin 250mg", "1.000", "1.000",
                     450, std::nullopt, std::nullopt, std::nullopt, "0.000", false, 450, 0, 56, 0,
                     394),
            SaleLine(id, 5, till::carrierBag, std::nullopt, "Carrier bag", "1.000", "1.000", 20,
                     std::nullopt, std::nullopt, std::nullopt, "0.000", false, 20, 0, 3, 0, 17)));
    EXPECT_THAT(payments, ElementsAre(app::SalePayment(id, 0, "cash", 6602, 7000)));

    // The sorted subquery fixes the order in which the rows are joined. The rice drops by 5.000
    // although one was sold, because the line is a 5 kg bag and stock is kept in base units. The
    // two medicine lines together take 3. The carrier bag has no stock row, and the sale does not
    // create one.
    EXPECT_EQ(text("SELECT group_concat(variant_id || '=' || quantity, ' ') FROM "
                   "(SELECT * FROM stock_levels ORDER BY variant_id)"),
              std::string("0000000000000000000000amox=27.000 v-rice=45.000 v-soap=97.000"));
    EXPECT_EQ(nextReceiptValue(), 2);
    // Batches are kept beside the sale under a device key made from its id. Only the lines that
    // have a batch are listed, by line number, so 1, 3 and 5 are absent.
    EXPECT_EQ(storedJson(app::DeviceKeys::rvSaleLots(id)),
              (Json{{"lines",
                     {{{"line_no", 2},
                       {"lot_id", till::lotA},
                       {"lot_number", "A-17"},
                       {"expires_on", "2026-09-01"}},
                      {{"line_no", 4},
                       {"lot_id", till::lotA},
                       {"lot_number", "A-17"},
                       {"expires_on", "2026-09-01"}}}}}));
    // Both lines of batch A are taken off together; batch B is untouched.
    const Json lots = storedJson("rv.catalog")["data"]["lots"];
    // The figure that was reduced is rewritten with three decimals, while batch B still has its
    // stored text "20". Comparing the texts shows that the second batch was not even rewritten.
    EXPECT_EQ(lots[0]["available"], "7.000");
    EXPECT_EQ(lots[1]["available"], "20");

    const auto written = outbox();
    ASSERT_EQ(written.size(), 1u);
    const app::OutboxData& record = written[0];
    EXPECT_EQ(record.type(), "sale.completed");
    // The outbox record has an id of its own, of the same length as the sale's, so the two must
    // not be used in place of each other.
    EXPECT_EQ(record.recordId().size(), 26u);
    EXPECT_NE(record.recordId(), id);
    EXPECT_EQ(record.activationId(), till::activationId);
    EXPECT_EQ(record.epoch(), till::epoch);
    EXPECT_EQ(record.occurredAt(), trusted);
    EXPECT_EQ(record.deviceTime(), device);
    EXPECT_EQ(record.staffId(), till::cashierId);
    EXPECT_EQ(record.approverId(), till::managerId);
    EXPECT_EQ(record.state(), "pending");
    EXPECT_EQ(record.attempts(), 0);
    // The payload is compared as text, so the order of keys and the formatting count as well as
    // the values. The sale id is new on each run, which is why the golden file holds a placeholder
    // for it.
    std::string expected = golden("sale_completed.json");
    replaceAll(expected, "{sale_id}", id);
    EXPECT_EQ(record.payload(), expected);
}

TEST_F(PosRecordsTest, CardOnlySaleKeepsNoTenderedAndDropsAnApproverItDidNotNeed)
{
    auto request = soapByCard();
    request.approverId = "u-somebody"; // never checked: the cart needs no approval
    const auto result = awaitTask(records.completeSale(std::move(request)));

    // Without cash nothing was handed over, so tendered is null in both tables, while the change
    // is a plain 0 and not null. The payload below keeps the same distinction.
    EXPECT_EQ(number("SELECT count(*) FROM sales WHERE approver_id IS NULL AND tendered IS NULL "
                     "AND change_given = 0"),
              1);
    EXPECT_EQ(number("SELECT count(*) FROM sale_payments WHERE tendered IS NULL"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM device_values WHERE key LIKE 'rv.sale_lots.%'"), 0);
    const auto written = outbox();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].approverId(), std::nullopt);
    const Json payload = Json::parse(written[0].payload());
    EXPECT_EQ(payload["tendered"], nullptr);
    EXPECT_EQ(payload["change_given"], 0);
    EXPECT_EQ(payload["payments"], (Json{{{"method", "card"}, {"amount", 250}}}));
    EXPECT_EQ(payload["quotation_id"], nullptr);
    // A line without a batch lacks the key altogether, unlike tendered or quotation_id, which are
    // present with the value null.
    EXPECT_FALSE(payload["lines"][0].contains("lot_id"));
    EXPECT_EQ(result.settled.changeGiven, 0);
}

// Both cases fail after an earlier line that is fine by itself, so a sale that stored its lines
// one by one would leave the soap behind. The first is refused by a rule, the second by the
// database.
TEST_F(PosRecordsTest, FailureInsideTheSaleLeavesNothingBehind)
{
    const struct {
        const char* what;
        std::function<void(SqliteConnection&)> setUp;
        core::Cart cart;
        std::string code; // empty: not a rule violation
    } cases[] = {
        {"a pharmacy refusal after the first line",
         {},
         core::Cart{{soapLine("1"), medicineLine("11")}},
         "lot_insufficient"},
        {"a write that fails at the last line's stock",
         [](SqliteConnection& c) {
             // RAISE(ABORT) undoes only the statement that fired the trigger; what the transaction
             // wrote before it stays until a rollback. The unchanged snapshot therefore shows that
             // the whole transaction was rolled back. The condition on the rice lets the stock
             // updates of the other two lines pass.
             c.exec("CREATE TRIGGER refuse_rice BEFORE UPDATE ON stock_levels "
                    "WHEN NEW.variant_id = 'v-rice' BEGIN SELECT RAISE(ABORT, 'refused'); END");
         },
         core::Cart{{soapLine("1"), medicineLine("1"), riceBagLine("1")}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setUp)
            write(c.setUp);
        // Taken after the set-up, so that only what the sale itself does can make the snapshots
        // differ.
        const std::string before = writtenState();
        const core::PricedCart priced = c.cart.price(Decimal::parse("5"));
        auto request = sale(c.cart, {Payment{"card", priced.total}});
        if (c.code.empty()) {
            EXPECT_THROW(awaitTask(records.completeSale(std::move(request))), app::SqliteError);
        } else {
            EXPECT_EQ(refusal(records.completeSale(std::move(request))), c.code);
        }
        EXPECT_EQ(writtenState(), before);
    }
}

// Each sale checks the batches as the sales before it left them, a rolled-back one not counted.
TEST_F(PosRecordsTest, ASaleChecksTheBatchesAsTheSalesBeforeItLeftThem)
{
    const auto medicineSale = [this](const char* quantity) {
        const core::Cart cart{{medicineLine(quantity)}};
        return sale(cart, {Payment{"card", cart.price(Decimal::parse("5")).total}});
    };
    // Batch A starts with 10. Selling 7 leaves 3, so 4 is refused. The sale of 2 fails in the
    // database and must give its 2 back, or the sale of 3 would find only 1 left. After that sale
    // the batch is empty and even 1 is refused.
    EXPECT_EQ(refusal(records.completeSale(medicineSale("7"))), "");
    EXPECT_EQ(refusal(records.completeSale(medicineSale("4"))), "lot_insufficient");
    write([](SqliteConnection& c) {
        c.exec("CREATE TRIGGER refuse_outbox BEFORE INSERT ON outbox "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    });
    EXPECT_THROW(awaitTask(records.completeSale(medicineSale("2"))), app::SqliteError);
    write([](SqliteConnection& c) { c.exec("DROP TRIGGER refuse_outbox"); });
    EXPECT_EQ(refusal(records.completeSale(medicineSale("3"))), "");
    EXPECT_EQ(refusal(records.completeSale(medicineSale("1"))), "lot_insufficient");
}

// A figure the catalogue shows as none (a file written before the pull refused such texts)
// must not stop the sale: it is left as it is, like a missing stock row.
TEST_F(PosRecordsTest, AStoredStockFigureThatDoesNotReadIsLeftAndTheSaleGoesThrough)
{
    write([](SqliteConnection& c) {
        c.exec("UPDATE stock_levels SET quantity = 'lots' WHERE variant_id = 'v-rice'");
    });
    const core::Cart cart{{soapLine("1"), riceBagLine("1")}};
    const core::PricedCart priced = cart.price(Decimal::parse("5"));
    awaitTask(records.completeSale(sale(cart, {Payment{"card", priced.total}})));
    // The soap in the same sale still goes from 100 to 99.000, so the unreadable figure is skipped
    // for its own row only and does not switch off the stock update for the rest of the cart.
    EXPECT_EQ(text("SELECT group_concat(variant_id || '=' || quantity, ' ') FROM "
                   "(SELECT * FROM stock_levels WHERE variant_id IN ('v-rice', 'v-soap') "
                   "ORDER BY variant_id)"),
              "v-rice=lots v-soap=99.000");
}

TEST_F(PosRecordsTest, ClockChangeNoticedAtASaleIsRecordedFirstAndKeptWhenTheSaleFails)
{
    // Only the wall clock is moved here. clocks.pass, used in other tests, stands for time that
    // really goes by, which is not a clock change.
    clocks.wallMs += 600'000; // somebody sets the device clock ten minutes ahead
    awaitTask(records.completeSale(soapByCard()));

    // The clock record must have the lower sequence number, so that it stands before the sale in
    // the outbox. It names no staff member, since nobody is known to have set the clock.
    auto records1 = outbox();
    ASSERT_EQ(records1.size(), 2u);
    const app::OutboxData& changed = records1[0];
    EXPECT_EQ(changed.type(), "clock.changed");
    EXPECT_LT(changed.seq(), records1[1].seq());
    EXPECT_EQ(records1[1].type(), "sale.completed");
    EXPECT_EQ(changed.staffId(), std::nullopt);
    EXPECT_EQ(changed.approverId(), std::nullopt);
    EXPECT_EQ(changed.activationId(), till::activationId);
    EXPECT_EQ(changed.occurredAt(), atSeconds(till::serverMs / 1000)); // trusted time never jumps
    EXPECT_EQ(changed.payload(),
              "{\"kind\":\"forward_jump\","
              "\"detected_at\":\"2026-03-10T12:00:00.000Z\","
              "\"device_time_before\":\"2026-03-10T11:00:00.000Z\","
              "\"device_time_after\":\"2026-03-10T11:10:00.000Z\","
              "\"change_seconds\":600}");
    EXPECT_EQ(storedText("clock_suspect"), "forward_jump");

    // Set back now, noticed by a sale that the shift check then refuses.
    write([](SqliteConnection& c) { c.exec("UPDATE shifts SET closed_at = 1"); });
    // Ten minutes forward and then fifteen back. The change is measured from the last one noticed,
    // not from the seeded clock, so it reads -900 and not -300. The sale is refused, yet the
    // record and the marker stay, which means they are not part of the transaction that is rolled
    // back.
    clocks.wallMs -= 900'000;
    EXPECT_EQ(refusal(records.completeSale(soapByCard())), "shift_closed");
    const auto records2 = outbox();
    ASSERT_EQ(records2.size(), 3u);
    EXPECT_EQ(records2[2].type(), "clock.changed");
    EXPECT_EQ(Json::parse(records2[2].payload())["change_seconds"], -900);
    EXPECT_EQ(storedText("clock_suspect"), "backwards");
}

// Without a clock change the sale is one commit: the offline time is stored with its rows, and
// rolled back with them, so the next check stores it instead.
TEST_F(PosRecordsTest, ASaleStoresTheOfflineTimeInItsOwnTransaction)
{
    const auto elapsedMs = [this] {
        return Json::parse(storedText("offline_clock").value())["elapsed_ms"].get<std::int64_t>();
    };
    // Counts the change notices, one for each transaction that commits. Storing the offline time
    // in a transaction of its own would make it 2.
    int commits = 0;
    const auto counting = db().onTablesChanged([&commits](const app::TableSet&) { ++commits; });
    clocks.pass(10s);
    awaitTask(records.completeSale(soapByCard()));
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(elapsedMs(), 10'000);

    write([](SqliteConnection& c) { c.exec("UPDATE shifts SET closed_at = 1"); });
    // Reset after the write above, because closing the shift is a commit too and would be counted
    // as the sale's.
    commits = 0;
    clocks.pass(5s);
    EXPECT_EQ(refusal(records.completeSale(soapByCard())), "shift_closed");
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(elapsedMs(), 10'000);
    // The refused sale stored nothing, so the stored time still stood at 10 seconds. This check
    // finds no clock change but stores the full 15, so the 5 seconds that went by before the
    // refused sale are not lost.
    EXPECT_EQ(awaitTask(records.checkClock()), std::nullopt);
    EXPECT_EQ(elapsedMs(), 15'000);
}

// A sale reckons its clock before its one job reads the stored anchor; an anchor the worker
// commits in between must not lend the sale the old anchor's offline time.
TEST_F(PosRecordsTest, ASaleQueuedBehindAnAnchorTakesItsTimeFromTheNewAnchor)
{
    clocks.pass(10min);
    const std::int64_t laterServerMs = till::serverMs + 3'600'000;
    CompleteSaleRequest request = soapByCard(); // reads the shift: not between the two
    // Both tasks are started before either is awaited, which puts the sale behind the anchor while
    // the anchor is still unfinished. Awaiting the first one at once would remove the overlap that
    // this test is about.
    auto anchoring = clock.anchor(laterServerMs);
    auto selling = records.completeSale(std::move(request));
    awaitTask(std::move(anchoring));
    awaitTask(std::move(selling));

    const auto queued = outbox();
    ASSERT_EQ(queued.size(), 1u);
    // The new anchor is one hour later than the old one. With the ten minutes counted under the
    // old anchor, the sale would be dated 12:10 or 13:10; the right time is 13:00 exactly.
    EXPECT_EQ(queued[0].occurredAt(), atSeconds(laterServerMs / 1000));
}

TEST_F(PosRecordsTest, ClockChangeWithoutARegisterIsMarkedButNotQueued)
{
    // Without an activation there is no register to which an outbox record could belong. The
    // change is still returned to the caller and the marker is still stored.
    write([](SqliteConnection& c) { removeDeviceValue(c, "activation"); });
    clocks.wallMs -= 301'000;
    const auto change = awaitTask(records.checkClock());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, "backwards");
    EXPECT_EQ(storedText("clock_suspect"), "backwards");
    EXPECT_TRUE(outbox().empty());
    EXPECT_EQ(awaitTask(records.checkClock()), std::nullopt); // reported once
}

// The change is remembered as reported only once its marker and record are stored: a failed
// write leaves it to the next check.
TEST_F(PosRecordsTest, ClockChangeWhoseWriteFailedIsFoundAgain)
{
    clocks.wallMs -= 301'000;
    write([](SqliteConnection& c) {
        c.exec("CREATE TRIGGER refuse_outbox BEFORE INSERT ON outbox "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    });
    // The trigger blocks only the outbox insert, yet the marker must be missing as well. The two
    // are stored together or not at all.
    EXPECT_THROW(awaitTask(records.checkClock()), std::exception);
    EXPECT_EQ(storedText("clock_suspect"), std::nullopt);
    EXPECT_TRUE(outbox().empty());

    write([](SqliteConnection& c) { c.exec("DROP TRIGGER refuse_outbox"); });
    const auto change = awaitTask(records.checkClock());
    ASSERT_TRUE(change);
    EXPECT_EQ(change->kind, "backwards");
    EXPECT_EQ(storedText("clock_suspect"), "backwards");
    ASSERT_EQ(outbox().size(), 1u);
    EXPECT_EQ(outbox()[0].type(), "clock.changed");
    EXPECT_EQ(awaitTask(records.checkClock()), std::nullopt); // reported once
}

// One stored state of the till, with the time it then spends offline, and whether an ordinary soap
// sale is accepted in it. An empty function leaves the seeded state as it is.
struct TillState {
    const char* what;
    std::function<void(SqliteConnection&)> stored;
    std::chrono::milliseconds offline;
    std::string refusal; // a rule code or a state error's text; empty when the sale goes through
};

class TillStateTest : public PosRecordsTest, public ::testing::WithParamInterface<TillState> {};

TEST_P(TillStateTest, DecidesWhetherTheTillMayRecord)
{
    const TillState& state = GetParam();
    if (state.stored)
        write(state.stored);
    // Time passes after the state is stored and before the snapshot, so the snapshot describes the
    // till exactly as the sale finds it.
    clocks.pass(state.offline);
    const std::string before = writtenState();

    std::string refusal;
    try {
        awaitTask(records.completeSale(soapByCard()));
    } catch (const core::RuleViolation& violation) {
        // These refusals concern the till and not the request, so no field is named. A till that
        // is not set up is reported as a state error, which has a text and no code; both kinds end
        // up in the same string for the comparison.
        refusal = violation.code();
        EXPECT_EQ(violation.field(), std::nullopt);
    } catch (const core::StateError& error) {
        refusal = error.what();
    }

    EXPECT_EQ(refusal, state.refusal);
    // A sale that goes through does change the state, so the comparison makes sense only for the
    // refused ones.
    if (!refusal.empty()) {
        EXPECT_EQ(writtenState(), before);
    }
}

// The limit is inclusive: 72 h less one millisecond still sells, 72 h exactly does not. A clock
// marked as suspect does not stop sales. The currency text in the unreadable case is valid JSON
// but an array, where the sound case has an object with code and digits.
INSTANTIATE_TEST_SUITE_P(
    Refusals, TillStateTest,
    ::testing::Values(
        TillState{"suspect_clock_still_sells",
                  [](SqliteConnection& c) { storeDeviceText(c, "clock_suspect", "backwards"); },
                  0ms, ""},
        TillState{"one_millisecond_under_the_offline_limit", {}, 72h - 1ms, ""},
        TillState{"blocked",
                  [](SqliteConnection& c) {
                      storeDeviceJson(c, "blocked", Json{{"code", "device_revoked"}});
                  },
                  0ms, "till_blocked"},
        TillState{"offline_for_exactly_the_limit", {}, 72h, "offline_limit_reached"},
        TillState{"stored_currency_unreadable",
                  [](SqliteConnection& c) { storeDeviceText(c, "currency", "[\"XAF\"]"); }, 0ms,
                  "currency_unreadable"},
        TillState{"stored_currency_sound",
                  [](SqliteConnection& c) {
                      storeDeviceJson(c, "currency", Json{{"code", "XAF"}, {"digits", 0}});
                  },
                  0ms, ""},
        TillState{"never_anchored",
                  [](SqliteConnection& c) { removeDeviceValue(c, "time_anchor"); }, 0ms,
                  "This device has never synced, so it has no trusted time."},
        TillState{"no_register", [](SqliteConnection& c) { removeDeviceValue(c, "activation"); },
                  0ms, "This device does not hold a register."}),
    [](const ::testing::TestParamInfo<TillState>& tested) {
        // The name becomes part of the test name, so it must be unique within the suite and made
        // of letters, digits and underscores.
        return std::string(tested.param.what);
    });

// One way to spoil the soap sale: through the stored state, through the request, or both. An empty
// function skips that step. The field is the part of the request that the refusal points to, if it
// points to one.
struct SaleRefusal {
    const char* what;
    std::function<void(SqliteConnection&)> stored;
    std::function<void(CompleteSaleRequest&)> change;
    std::string code;
    std::optional<std::string> field;
};

// Half off the soap: beyond the cashier's 5 %.
void halfOffSoap(CompleteSaleRequest& request, std::optional<std::string> approverId)
{
    // The payment is lowered together with the price, 250 to 125. Otherwise the payment would not
    // match the total, and the refusal might not be about the approval.
    request.cart = core::Cart{
        {soapLine("1").withLineDiscount(Discount{DiscountType::percent, Decimal::parse("50")})}};
    request.payments = {Payment{"card", 125}};
    request.approverId = std::move(approverId);
}

class SaleRefusalTest : public PosRecordsTest, public ::testing::WithParamInterface<SaleRefusal> {};

TEST_P(SaleRefusalTest, RefusesTheSaleAndWritesNothing)
{
    const SaleRefusal& c = GetParam();
    if (c.stored)
        write(c.stored);
    // Built after the stored state is changed, so the request carries the shift as it is then. The
    // case's own change comes last and can replace any part of it.
    auto request = soapByCard();
    if (c.change)
        c.change(request);
    const std::string before = writtenState();

    try {
        awaitTask(records.completeSale(std::move(request)));
        // Reached only if the sale went through. Without it a sale accepted by mistake could pass
        // the catch block unnoticed and be seen only through the snapshot.
        ADD_FAILURE() << "the sale was recorded";
    } catch (const core::RuleViolation& violation) {
        EXPECT_EQ(violation.code(), c.code);
        EXPECT_EQ(violation.field(), c.field);
    }
    EXPECT_EQ(writtenState(), before); // the receipt number included
}

// An approver who is unknown, lacks the permission or has null permissions gets the same code;
// only a missing approver gets approval_required. The empty cart still carries the card payment of
// 250, but it is the lines that are reported. The last case is one unit short, 249 against 250.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SaleRefusalTest,
    ::testing::Values(
        SaleRefusal{
            "empty_cart", {}, [](auto& r) { r.cart = core::Cart{}; }, "validation_failed", "lines"},
        SaleRefusal{"closed_shift",
                    [](SqliteConnection& c) { c.exec("UPDATE shifts SET closed_at = 1773140000"); },
                    {},
                    "shift_closed",
                    "shift_id"},
        SaleRefusal{"shift_of_an_earlier_activation",
                    [](SqliteConnection& c) {
                        storeDeviceJson(c, "activation", Json{{"id", "act-2"}, {"epoch", 4}});
                    },
                    {},
                    "shift_closed",
                    "shift_id"},
        SaleRefusal{"discount_beyond_the_limit_without_approver",
                    {},
                    [](auto& r) { halfOffSoap(r, std::nullopt); },
                    "approval_required",
                    std::nullopt},
        SaleRefusal{"unknown_approver",
                    {},
                    [](auto& r) { halfOffSoap(r, "u-nobody"); },
                    "role_not_allowed",
                    std::nullopt},
        SaleRefusal{"approver_without_the_permission",
                    {},
                    [](auto& r) { halfOffSoap(r, till::cashierId); },
                    "role_not_allowed",
                    std::nullopt},
        SaleRefusal{"approver_whose_permissions_are_null",
                    {},
                    [](auto& r) { halfOffSoap(r, till::nullPermissionsId); },
                    "role_not_allowed",
                    std::nullopt},
        SaleRefusal{"payments_short_of_the_total",
                    {},
                    [](auto& r) {
                        r.payments = {Payment{"card", 249}};
                    },
                    "payment_mismatch",
                    "payments"}),
    [](const ::testing::TestParamInfo<SaleRefusal>& tested) {
        return std::string(tested.param.what);
    });

TEST_F(PosRecordsTest, PermissionsOfAStaffMember)
{
    // A stored null and an unknown staff id both give an empty set and not an error, so a caller
    // that looks for one permission needs no special case for them.
    EXPECT_EQ(awaitTask(records.permissionsOf(till::managerId)),
              (std::set<std::string>{"discounts.override", "returns.approve", "sales.void"}));
    EXPECT_EQ(awaitTask(records.permissionsOf(till::nullPermissionsId)), std::set<std::string>{});
    EXPECT_EQ(awaitTask(records.permissionsOf("u-nobody")), std::set<std::string>{});
    // Entries that are not strings are dropped one by one: the 7 and the null disappear, and the
    // valid permission beside them is kept.
    write([](SqliteConnection& c) {
        c.exec("UPDATE staff_members SET permissions = '[\"sales.void\", 7, null]' "
               "WHERE id = 'u-cashier'");
    });
    EXPECT_EQ(awaitTask(records.permissionsOf(till::cashierId)),
              std::set<std::string>{"sales.void"});
}

} // namespace
} // namespace pos::test
