/*
 * Checks how document numbers are taken from the number blocks stored for an activation, and from
 * the till's own overflow series once no block has a number left. The tests store a device and
 * blocks, take numbers in write operations, then read back the block's next value or the overflow
 * counter. The device has to be stored first, because its receipt prefix begins the overflow
 * numbers. The last tests read the activation's id and epoch, on which the choice of blocks
 * depends.
 */
#include "pos_app/pos/activation_context.h"
#include "pos_app/pos/numbering.h"
#include "pos_core/errors.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"

#include <gmock/gmock.h>

namespace pos::app {
namespace {

// Start and end are both included, so a block from 5 to 5 holds exactly one number.
Json block(std::string id, std::string series, std::string prefix, std::int64_t start,
           std::int64_t end, std::string activation = "act-1")
{
    return Json{{"id", std::move(id)},
                {"register_activation_id", std::move(activation)},
                {"epoch", 3},
                {"series", std::move(series)},
                {"number_prefix", std::move(prefix)},
                {"start_value", start},
                {"end_value", end}};
}

class Numbering : public test::DatabaseTest {
protected:
    Numbering()
    {
        write([](SqliteConnection& c) {
            pos::test::storeDeviceJson(c, "device",
                                       Json{{"name", "Till 7"}, {"receipt_prefix", "T7"}});
        });
    }

    void storeBlocks(Json blocks)
    {
        write([blocks](SqliteConnection& c) { pos::test::storeNumberBlocks(c, "act-1", blocks); });
    }

    // Each take is a write of its own, so its number is kept before the next take begins.
    std::string take(std::string_view series, std::string activation = "act-1")
    {
        return write([&](SqliteConnection& c) { return takeNumber(c, activation, series); });
    }

    // Reads the number the block would issue next, not the last one issued. The block must already
    // be stored.
    std::int64_t nextValue(std::string_view blockId)
    {
        return read([id = std::string(blockId)](SqliteConnection& c) {
            auto s = c.prepare("SELECT next_value FROM number_blocks WHERE id = ?");
            s.bind(1, id);
            s.step();
            return s.int64(0);
        });
    }
};

TEST_F(Numbering, UsesBlocksInStartOrderThenTheOverflowSeries)
{
    // Stored out of order: the lower start value goes first, and its end value is still issued.
    storeBlocks(Json::array(
        {block("b2", "receipt", "B-", 2000, 2000), block("b1", "receipt", "A1-", 1041, 1042)}));
    // The value is padded with zeros to six digits after the block's prefix, so 1041 becomes
    // A1-001041.
    EXPECT_EQ(take("receipt"), "A1-001041");
    EXPECT_EQ(take("receipt"), "A1-001042");
    // After issuing its end value 1042 the block stands at 1043, one past the end, which marks it
    // as used up.
    EXPECT_EQ(nextValue("b1"), 1043);
    EXPECT_EQ(take("receipt"), "B-002000");
    // Both blocks are used up, so the number is the device's prefix T7 and a counter that starts
    // at 1. Receipts have no letter between the two.
    EXPECT_EQ(take("receipt"), "T7000001");
    EXPECT_EQ(take("receipt"), "T7000002");
    EXPECT_EQ(storedText("overflow.receipt"), "2");

    // A new block takes over again; the overflow counter keeps its value for next time.
    storeBlocks(Json::array({block("b3", "receipt", "C-", 1, 1)}));
    EXPECT_EQ(take("receipt"), "C-000001");
    // The block of one number is used up again and the counter goes on from 2 to 3. Starting
    // afresh would issue T7000001 a second time.
    EXPECT_EQ(take("receipt"), "T7000003");
}

TEST_F(Numbering, OverflowLettersAndPadding)
{
    // The counter stores the last number issued, not the next one, so 1057 leads to 1058. Returns,
    // quotations and Z reports add R, Q and Z after the prefix, and each series counts for itself.
    write([](SqliteConnection& c) { pos::test::storeDeviceText(c, "overflow.return", "1057"); });
    storeBlocks(Json::array({block("z", "zreport", "Z9-", 2345678, 2345678)}));
    EXPECT_EQ(take("return"), "T7R001058");
    EXPECT_EQ(storedText("overflow.return"), "1058");
    EXPECT_EQ(take("quotation"), "T7Q000001");
    EXPECT_EQ(take("zreport"), "Z9-2345678"); // six digits is only the minimum
    EXPECT_EQ(take("zreport"), "T7Z000001");
}

TEST_F(Numbering, BlocksOfAnotherActivationAreNeverUsed)
{
    write([](SqliteConnection& c) {
        // The block has the right series and numbers from 1 to 100 still free, so only its
        // activation, act-0, can rule it out.
        c.exec(
            "INSERT INTO number_blocks VALUES ('old', 'act-0', 2, 'receipt', 'OLD-', 1, 100, 1)");
    });
    EXPECT_EQ(take("receipt"), "T7000001");
    EXPECT_EQ(nextValue("old"), 1);
}

TEST_F(Numbering, ARolledBackOperationGivesItsNumberBack)
{
    storeBlocks(Json::array({block("b1", "receipt", "A-", 5, 5)}));
    // Takes a number and then fails in the same write. The error must undo the whole write,
    // including the step that moved the block or the counter on.
    const auto failAfterTaking = [this](std::string_view series) {
        EXPECT_THROW(write([series](SqliteConnection& c) {
                         takeNumber(c, "act-1", series);
                         c.exec("INSERT INTO no_such_table VALUES (1)");
                     }),
                     SqliteError);
    };
    failAfterTaking("receipt");
    EXPECT_EQ(nextValue("b1"), 5);
    EXPECT_EQ(take("receipt"), "A-000005");
    failAfterTaking("receipt"); // now from the overflow series
    // No counter existed before the failed take and none may remain, so the next take still gives
    // 1.
    EXPECT_EQ(storedText("overflow.receipt"), std::nullopt);
    EXPECT_EQ(take("receipt"), "T7000001");
}

TEST_F(Numbering, OverflowFailures)
{
    // Text that is not wholly a number is an error. Reading it as 12 could issue a number already
    // in use.
    write([](SqliteConnection& c) { pos::test::storeDeviceText(c, "overflow.receipt", "12a"); });
    EXPECT_THROW(take("receipt"), std::runtime_error);
    // Without a device there is no prefix to build from. The return series is used here because
    // the receipt counter is already spoiled, and the failed take must not leave a counter behind.
    write([](SqliteConnection& c) { pos::test::storeDeviceJson(c, "device", nullptr); });
    EXPECT_THROW(take("return"), std::runtime_error);
    EXPECT_EQ(storedText("overflow.return"), std::nullopt);
}

class Activation : public test::DatabaseTest {};

TEST_F(Activation, ReadsIdAndEpochFresh)
{
    const auto store = [this](Json activation) {
        write([activation](SqliteConnection& c) {
            pos::test::storeDeviceJson(c, "activation", activation);
        });
    };
    store(Json{{"id", "act-1"}, {"epoch", 4}, {"ended_at", nullptr}});
    EXPECT_EQ(test::awaitTask(ActivationContext::of(db())), (ActivationContext{"act-1", 4}));
    store(Json{{"id", "act-2"}, {"epoch", 5.9}});
    // An epoch with a fraction is cut, not rounded: 5.9 reads as 5.
    EXPECT_EQ(test::awaitTask(ActivationContext::of(db())), (ActivationContext{"act-2", 5}));
    // no epoch, or one that is no 64-bit integer even when cut to a whole number
    for (const Json& epoch :
         {Json(), Json(1e300), Json(-1e19), Json(18'446'744'073'709'551'615u)}) {
        // The smallest 64-bit integer is about -9.2e18, so -1e19 lies just below it, and the last
        // value is 2^64 - 1, which only an unsigned integer holds. A null case leaves the member
        // out altogether.
        SCOPED_TRACE(epoch.dump());
        Json activation{{"id", "act-2"}};
        if (!epoch.is_null())
            activation["epoch"] = epoch;
        store(activation);
        EXPECT_THROW(test::awaitTask(ActivationContext::of(db())), std::runtime_error);
    }
}

TEST_F(Activation, NoRegisterIsAStateError)
{
    // The first pass has no activation stored and the second has a stored null; both must give the
    // same error. The pass without one has to come first, as the stored null stays.
    for (const bool storedNull : {false, true}) {
        SCOPED_TRACE(storedNull);
        if (storedNull)
            write(
                [](SqliteConnection& c) { pos::test::storeDeviceJson(c, "activation", nullptr); });
        // The exception is caught by hand so that its exact text can be checked as well as its
        // type.
        try {
            test::awaitTask(ActivationContext::of(db()));
            ADD_FAILURE() << "no error";
        } catch (const core::StateError& error) {
            EXPECT_STREQ(error.what(), "This device does not hold a register.");
        }
    }
}

} // namespace
} // namespace pos::app
