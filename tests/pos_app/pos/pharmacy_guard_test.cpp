/*
 * Checks a pharmacy guard against sample data in a real SQLite database, with fake clocks in place
 * of the device's. A test changes stored device values through the database, calls the guard, and
 * reads the outcome as a refusal code, where an empty string means the call passed. The guard
 * judges dates and ages by a clock anchored to server time, so that anchor has to exist before
 * medicine can be sold. Later tests go on to what the guard writes back when stock is consumed,
 * and to how often it reads its stored texts again, counted by tracing SQL on its own connection.
 * The last one covers reading the batches recorded for a sale.
 */
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/sale_lots.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/json_text.h"
#include "pos_core/rule_violation.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/pharmacy_sample.h"
#include "tests/support/seed_pull.h"

#include <gmock/gmock.h>
#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <functional>

namespace pos::app {
namespace {

using core::Decimal;
using namespace std::chrono_literals;

using test::pharmacy_sample::catalogData;
using test::pharmacy_sample::denylistData;
using test::pharmacy_sample::lot;
using test::pharmacy_sample::serverNow;
using test::pharmacy_sample::uid;

// The argument order differs from the order of the initialiser below: the variant comes first here
// because a case always needs it, while the quantity defaults to "1" and the batch to none.
PharmacyLine line(const std::string& variant, const char* quantity = "1",
                  std::optional<std::string> lotId = {})
{
    return PharmacyLine{Decimal::parse(quantity), std::move(lotId), variant};
}

// Gives each test a seeded database, a clock already anchored at the server's time and a guard
// built on both. Tests that need a missing anchor cannot use it.
class PharmacyGuardTest : public test::DatabaseTest {
protected:
    PharmacyGuardTest()
    {
        // Were the guard to use this wall clock, it would reckon 11:00 instead of 12:00 UTC, and
        // the sample denylist fetched at 12:00 would lie an hour ahead and be refused as stale.
        // The passing cases therefore also show that the anchor is what counts.
        clocks.wallMs = serverNow - 3'600'000; // the device's own clock is an hour off
        test::awaitTask(clock.anchor(serverNow));
        write([](SqliteConnection& c) { test::pharmacy_sample::storeSample(c); });
    }

    void change(std::function<void(SqliteConnection&)> fn) { write(std::move(fn)); }

    // The reason the cart is refused for, or "" when it passes.
    std::string refusal(std::vector<PharmacyLine> lines,
                        std::optional<std::string>* field = nullptr)
    {
        // Only rule violations become a code. Any other exception, such as a JSON error, leaves
        // this helper and fails the test, so it cannot be mistaken for a refusal.
        try {
            test::awaitTask(guard.assertCart(std::move(lines)));
            return "";
        } catch (const core::RuleViolation& violation) {
            // Written only on a refusal; after a cart that passes, the caller's value stays as it
            // was.
            if (field)
                *field = violation.field();
            return violation.code();
        }
    }
    template <class T>
    std::string refusalOf(QCoro::Task<T>&& task)
    {
        // The task's result is dropped, so this serves calls with any result type when only the
        // refusal matters.
        try {
            test::awaitTask(std::move(task));
            return "";
        } catch (const core::RuleViolation& violation) {
            return violation.code();
        }
    }

    // The declaration order matters: members are built from top to bottom, the trusted clock takes
    // its sources from the fake clocks, and the guard takes the trusted clock.
    test::FakeClocks clocks;
    TrustedClock clock{db(), clocks.wall(), clocks.stopwatch()};
    PharmacyGuard guard{db(), clock};
};

void storeDenylistFetchedAt(SqliteConnection& c, const char* fetchedAt, Json data = denylistData())
{
    // The catalogue is stored again in its sample form, so a case that uses this differs from the
    // fixture only in the denylist's data or fetch time.
    pos::test::storePharmacy(c, catalogData(), data, fetchedAt);
}

TEST_F(PharmacyGuardTest, CartReasons)
{
    // Ages are measured from the anchored 12:00 UTC: a list fetched at 11:46 is 14 minutes old and
    // passes, one from 11:44 is 16 minutes old and is refused. A fetch time 30 seconds ahead is
    // tolerated, but 14:02 at +02:00 is 12:02 UTC, two minutes ahead, and is refused. The offset
    // must be applied for that to come out right.
    const struct {
        const char* what;
        std::function<void(SqliteConnection&)> setUp;
        std::vector<PharmacyLine> lines;
        std::string reason;
    } cases[] = {
        {"no medicine", {}, {line("not-a-medicine")}, ""},
        {"a medicine sold loose", {}, {line(uid("para"))}, ""},
        {"upper-case ids match", {}, {line(uid("AMOX"), "1", uid("LOTA"))}, ""},
        {"counter sale not allowed", {}, {line(uid("MORPH"))}, "class_not_sellable"},
        {"class checked before the clock",
         [](SqliteConnection& c) { pos::test::storeDeviceText(c, "clock_suspect", "backwards"); },
         {line(uid("MORPH"))},
         "class_not_sellable"},
        {"clock suspect",
         [](SqliteConnection& c) {
             // PARA passes without this flag, so the refusal comes from the flag alone. The case
             // before sets the flag too, but expects the class refusal, which fixes the order of
             // the two checks.
             pos::test::storeDeviceText(c, "clock_suspect", "forward_jump");
         },
         {line(uid("PARA"))},
         "pharmacy_clock_untrusted"},
        {"no denylist",
         [](SqliteConnection& c) { pos::test::removeDeviceValue(c, "rv.denylist"); },
         {line(uid("PARA"))},
         "denylist_stale"},
        {"denylist 14 minutes old",
         [](SqliteConnection& c) { storeDenylistFetchedAt(c, "2026-03-10T11:46:00Z"); },
         {line(uid("PARA"))},
         ""},
        {"denylist 16 minutes old",
         [](SqliteConnection& c) { storeDenylistFetchedAt(c, "2026-03-10T11:44:00Z"); },
         {line(uid("PARA"))},
         "denylist_stale"},
        {"denylist fetched 30 s ahead",
         [](SqliteConnection& c) { storeDenylistFetchedAt(c, "2026-03-10T12:00:30Z"); },
         {line(uid("PARA"))},
         ""},
        {"denylist fetched 2 minutes ahead",
         [](SqliteConnection& c) { storeDenylistFetchedAt(c, "2026-03-10T14:02:00+02:00"); },
         {line(uid("PARA"))},
         "denylist_stale"},
        {"denylist valid longer than its maximum age",
         [](SqliteConnection& c) {
             Json data = denylistData();
             // The list is stored as fetched at exactly 12:00, so its age is zero and cannot be
             // the reason for the refusal; the changed maximum age is.
             data["max_age_minutes"] = 20;
             storeDenylistFetchedAt(c, "2026-03-10T12:00:00Z", data);
         },
         {line(uid("PARA"))},
         "denylist_stale"},
        {"not for sale on a till", {}, {line(uid("INSUL"))}, "class_not_offline"},
        {"class not on the offline list", {}, {line(uid("RARE"))}, "class_not_offline"},
        {"no batch chosen", {}, {line(uid("para")), line(uid("amox"))}, "lot_required"},
        {"recalled", {}, {line(uid("amox"), "1", uid("lotd"))}, "lot_recalled"},
        {"on the expired list", {}, {line(uid("amox"), "1", uid("lote"))}, "lot_expired"},
        {"expiring today", {}, {line(uid("amox"), "1", uid("lotc"))}, "lot_expired"},
        {"expiring tomorrow", {}, {line(uid("amox"), "1", uid("lotg"))}, ""},
        {"batch of another medicine", {}, {line(uid("amox"), "1", uid("loth"))}, "lot_mismatch"},
        {"unknown batch", {}, {line(uid("amox"), "1", uid("lotz"))}, "lot_mismatch"},
        {"two lines of one batch above what is left",
         {},
         {line(uid("amox"), "3", uid("lota")), line(uid("AMOX"), "2", uid("LOTA"))},
         "lot_insufficient"},
        {"two lines of one batch within what is left",
         {},
         {line(uid("amox"), "3", uid("lota")), line(uid("amox"), "1", uid("lota"))},
         ""},
        {"switched off: nothing else is read",
         [](SqliteConnection& c) {
             // The text "true" is not the boolean true, so it leaves the pharmacy rules switched
             // off.
             pos::test::storeDeviceJson(c, "rv.pharmacy", Json{{"enabled", "true"}});
             // Parsing this would throw, so a passing cart shows the catalogue was not parsed.
             // Both lines would be refused with the rules on: one for its class, the other for its
             // missing batch.
             pos::test::storeDeviceText(c, "rv.catalog", "not even JSON");
         },
         {line(uid("MORPH")), line(uid("amox"))},
         ""},
        {"catalogue of another location",
         [](SqliteConnection& c) {
             // The sample catalogue belongs to loc-1. Even a cart without medicine is refused,
             // because until the data fits the location the guard cannot tell what is a medicine.
             pos::test::storeDeviceJson(c, "location", Json{{"id", "loc-2"}});
         },
         {line("not-a-medicine")},
         "pharmacy_data_missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without a set-up hold an empty function, and calling that would throw.
        if (c.setUp)
            change(c.setUp);
        std::optional<std::string> field;
        EXPECT_EQ(refusal(c.lines, &field), c.reason);
        // Batch refusals must also name the field to correct; for the other codes the field is not
        // checked.
        if (c.reason.starts_with("lot_")) {
            EXPECT_EQ(field, "lot_id");
        }
        // back to the fixture's values
        change([](SqliteConnection& connection) {
            // All cases share one database, so every value that a case may change is put back,
            // whichever case ran. A new case that changes another key needs that key restored here
            // as well, or it will affect the cases after it.
            pos::test::storeDeviceJson(connection, "location", Json{{"id", "loc-1"}});
            pos::test::storeDeviceJson(connection, "rv.pharmacy", Json{{"enabled", true}});
            pos::test::storePharmacy(connection, catalogData(), denylistData(),
                                     "2026-03-10T12:00:00Z");
            pos::test::removeDeviceValue(connection, "clock_suspect");
        });
    }
}

TEST(PharmacyGuardClock, NeverAnchoredMeansUntrustedTime)
{
    // Built by hand because the fixture's constructor anchors the clock. Everything else a sale of
    // PARA needs is stored, so the missing anchor is the only ground for refusal.
    test::DatabaseFolder folder;
    auto db = folder.open();
    test::FakeClocks clocks;
    TrustedClock clock(*db, clocks.wall(), clocks.stopwatch());
    PharmacyGuard guard(*db, clock);
    test::awaitTask(db->transaction([](SqliteConnection& c) {
        pos::test::storeDeviceJson(c, "location", Json{{"id", "loc-1"}});
        pos::test::storeDeviceJson(c, "rv.pharmacy", Json{{"enabled", true}});
        pos::test::storePharmacy(c, catalogData(), denylistData(), "2026-03-10T12:00:00Z");
    }));
    try {
        test::awaitTask(guard.assertCart({line(uid("PARA"))}));
        // Reached only when the guard accepts the cart; without this line the test would pass
        // silently.
        ADD_FAILURE() << "sold without trusted time";
    } catch (const core::RuleViolation& violation) {
        EXPECT_EQ(violation.code(), "pharmacy_clock_untrusted");
    }
    test::awaitTask(db->close());
}

TEST_F(PharmacyGuardTest, ChoiceIsFirstToExpireThenLotNumber)
{
    const auto choice = test::awaitTask(guard.choiceFor(uid("Amox")));
    // Stops the test here if there is no profile, since the next line dereferences it.
    ASSERT_TRUE(choice.profile);
    EXPECT_EQ(choice.profile->productClass, "pom");
    std::vector<std::string> numbers;
    for (const auto& option : choice.lots)
        numbers.push_back(option.lotNumber);
    // today's, recalled, listed-expired and empty batches are left out
    EXPECT_THAT(numbers, ::testing::ElementsAre("Z9", "A9", "B2"));

    // A medicine that needs no batch gives its profile with an empty list of batches, while a
    // product that is no medicine gives a wholly empty choice. Callers can tell the two apart by
    // the profile.
    EXPECT_EQ(test::awaitTask(guard.choiceFor(uid("para"))),
              (LotChoice{*test::awaitTask(guard.catalog())->profile(uid("para")), {}}));
    EXPECT_EQ(test::awaitTask(guard.choiceFor("not-a-medicine")), LotChoice{});
    // When a batch is needed but none can be sold, the call throws instead of returning an empty
    // list, which would look like a medicine that needs no batch.
    EXPECT_EQ(refusalOf(guard.choiceFor(uid("clav"))), "pharmacy_no_eligible_lot");
    EXPECT_EQ(refusalOf(guard.choiceFor(uid("morph"))), "class_not_sellable");

    // A missing setting counts as switched off: the same medicine that was refused above now gives
    // an empty choice.
    change([](SqliteConnection& c) { pos::test::removeDeviceValue(c, "rv.pharmacy"); });
    EXPECT_EQ(test::awaitTask(guard.choiceFor(uid("clav"))), LotChoice{});
}

// The choice reckons the clock before its one job reads the anchor; an anchor committed in
// between sets its time, where the old anchor's offline time would put the denylist past its
// age.
TEST_F(PharmacyGuardTest, ChoiceQueuedBehindAnAnchorTakesItsTimeFromTheNewAnchor)
{
    // By the old anchor it is now 12:20, which makes the denylist from 12:00 twenty minutes old
    // and stale. The new anchor says 12:10, so the list is ten minutes old and passes.
    clocks.pass(20min);
    auto anchoring = clock.anchor(serverNow + 600'000);
    // Started before the anchoring is awaited, so that its job queues behind the anchor's.
    // Awaiting the anchor first would let the choice reckon from the new anchor at once, and the
    // test would no longer cover the overlap.
    auto choosing = guard.choiceFor(uid("Amox"));
    test::awaitTask(std::move(anchoring));
    EXPECT_EQ(refusalOf(std::move(choosing)), "");
}

TEST_F(PharmacyGuardTest, HeldCartsAndQuotations)
{
    // Holding a cart asks only that a batch is chosen where one is needed. The recalled batch and
    // the class that may not be sold both pass here, although a sale would refuse them.
    EXPECT_EQ(refusalOf(guard.assertLotsChosen(
                  {line(uid("amox"), "1", uid("lotd")), line(uid("morph"))})),
              "");
    EXPECT_EQ(refusalOf(guard.assertLotsChosen({line(uid("AMOX"))})), "lot_required");
    EXPECT_EQ(refusalOf(guard.assertQuotable({uid("para"), "not-a-medicine"})), "");
    EXPECT_EQ(refusalOf(guard.assertQuotable({uid("para"), uid("CLAV")})), "pharmacy_not_quotable");

    change([](SqliteConnection& c) {
        pos::test::storeDeviceJson(c, "location", Json{{"id", "loc-2"}});
    });
    // Empty lists are refused too, so the check that the data fits the location does not depend on
    // there being a line to look at.
    EXPECT_EQ(refusalOf(guard.assertLotsChosen({})), "pharmacy_data_missing");
    EXPECT_EQ(refusalOf(guard.assertQuotable({})), "pharmacy_data_missing");
    EXPECT_EQ(refusalOf(guard.choiceFor(uid("para"))), "pharmacy_data_missing");
    // Unlike the checks above, this lookup does not throw when the catalogue is for another
    // location; it finds nothing.
    EXPECT_EQ(test::awaitTask(guard.storedLot(uid("amox"), uid("lota"))), std::nullopt);

    change([](SqliteConnection& c) {
        pos::test::storeDeviceJson(c, "location", Json{{"id", "loc-1"}});
        pos::test::removeDeviceValue(c, "rv.pharmacy");
    });
    EXPECT_EQ(refusalOf(guard.assertQuotable({uid("clav")})), "");
    // a held line's batch is found whatever the switch says
    const auto stored = test::awaitTask(guard.storedLot(uid("AMOX"), uid("LOTD")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lotNumber, "D1");
    // The batch exists but belongs to another medicine, so the variant and the batch must match
    // together.
    EXPECT_EQ(test::awaitTask(guard.storedLot(uid("clav"), uid("lotd"))), std::nullopt);
}

TEST_F(PharmacyGuardTest, ConsumeLowersBatchesAndStopsAtZero)
{
    change([](SqliteConnection& c) {
        Json data = catalogData();
        data["lots"][1]["available"] = 7; // a number where text belongs is read as its text form
        pos::test::storeDeviceJson(c, "rv.catalog", Json{{"data", data}, {"note", "kept"}});
    });
    write([this](SqliteConnection& c) {
        // Runs on the connection of the surrounding write, so the lowered stock is committed or
        // rolled back together with whatever else that write does.
        guard.consume(c,
                      {{uid("lota"), Decimal::parse("5")},
                       {uid("lotb"), Decimal::parse("2.25")},
                       {uid("lotx"), Decimal::parse("1")}});
    });
    const Json stored = storedJson("rv.catalog");
    EXPECT_EQ(stored["note"], "kept");
    const Json& lots = stored["data"]["lots"];
    // Five were taken from a batch that has fewer left, as the cart cases show by refusing five
    // and allowing four. The result stops at zero instead of going negative.
    EXPECT_EQ(lots[0]["available"], "0.000");
    // 7 less 2.25 is 4.75, written back as text with three decimals.
    EXPECT_EQ(lots[1]["available"], "4.750");
    // A batch that was not consumed keeps its stored text; it is not rewritten as "5.000".
    EXPECT_EQ(lots[2]["available"], "5"); // untouched
    EXPECT_EQ(lots[0].dump(),
              lot("LOTA", "AMOX", "B2", "2026-06-01", "0.000").dump()); // key order kept

    // A stored quantity that is no number fails the sale, and nothing is stored.
    change([](SqliteConnection& c) {
        Json data = catalogData();
        data["lots"][0]["available"] = "lots";
        pos::test::storeDeviceJson(c, "rv.catalog", Json{{"data", data}});
    });
    const auto before = storedText("rv.catalog");
    // The exception has to leave the write itself, since that is what rolls the transaction back.
    // The stored text is then compared whole with the one from before.
    EXPECT_THROW(write([this](SqliteConnection& c) {
                     guard.consume(c, {{uid("lota"), Decimal::parse("1")}});
                 }),
                 std::exception);
    EXPECT_EQ(storedText("rv.catalog"), before);
}

// The catalogue is read again only after it changed, and never kept past a change: a write
// through the guard's own connection (also one rolled back), and a commit of another connection
// that writes the table with plain SQL, are each seen at the next read.
TEST_F(PharmacyGuardTest, TheCatalogueIsReadAgainAfterEveryKindOfChange)
{
    const auto lots = [this] { return test::awaitTask(guard.catalog())->lots.size(); };
    // This first read also fills the guard's cache, without which the later reads would prove
    // nothing about it being dropped.
    const std::size_t stored = lots();
    ASSERT_GT(stored, 1u);
    // Keeps the first batches of the sample up to the given count, which must not exceed the
    // number it holds. The different counts (1, 0 and the full number) show which stored version a
    // read returned.
    const auto withLots = [](std::size_t count) {
        Json data = catalogData();
        data["lots"].erase(data["lots"].begin() + static_cast<std::ptrdiff_t>(count),
                           data["lots"].end());
        return Json{{"data", data}}.dump();
    };
    change([&](SqliteConnection& c) { pos::test::storeDeviceText(c, "rv.catalog", withLots(1)); });
    EXPECT_EQ(lots(), 1u) << "written through the same connection";

    // The count of 0 exists only inside this transaction. Reading 0 afterwards would mean the
    // guard had kept a catalogue that was never committed.
    EXPECT_THROW(write([&](SqliteConnection& c) {
                     pos::test::storeDeviceText(c, "rv.catalog", withLots(0));
                     throw std::runtime_error("rolled back");
                 }),
                 std::runtime_error);
    EXPECT_EQ(lots(), 1u) << "a rolled-back write keeps the stored catalogue";

    SqliteConnection other = test::openRaw(folder().file());
    auto update = other.prepare("UPDATE device_values SET value = ? WHERE key = 'rv.catalog'");
    // Stepping the update outside a transaction commits it at once. The guard's own connection
    // takes no part in this write, so the change has to be noticed in the file.
    update.bind(1, withLots(stored)).step();
    EXPECT_EQ(lots(), stored) << "written by another connection";
}

// The statements on the database's connection that read the stored catalogue and the stored
// denylist, counted while it lives.
class StoredTextReads {
public:
    explicit StoredTextReads(AppDatabase& database) : m_database(database)
    {
        // Set through the database's own job queue, on the connection being watched. SQLite keeps
        // one trace callback per connection, so a second counter on the same database would
        // displace this one.
        test::awaitTask(m_database.run([this](SqliteConnection& c) {
            sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, &StoredTextReads::traced, this);
        }));
    }
    ~StoredTextReads()
    {
        // The callback holds a pointer to this object, so it must be removed, and the removal
        // awaited, before the object goes away.
        test::awaitTask(m_database.run(
            [](SqliteConnection& c) { sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr); }));
    }
    int catalogue() const { return m_catalogue; }
    int denylist() const { return m_denylist; }

private:
    static int traced(unsigned, void* self, void* statement, void*)
    {
        auto* stmt = static_cast<sqlite3_stmt*>(statement);
        // Leaves out the statements that store these values, as they name the same keys.
        if (!sqlite3_stmt_readonly(stmt))
            return 0;
        // Expanded so that a key bound as a parameter shows up as a quoted literal; the plain SQL
        // would show only a placeholder. The result is null when memory runs out, and otherwise
        // has to be freed with sqlite3_free, after the last use of the view on it.
        char* sql = sqlite3_expanded_sql(stmt);
        const std::string_view text = sql ? sql : "";
        auto* reads = static_cast<StoredTextReads*>(self);
        reads->m_catalogue += text.find("'rv.catalog'") != std::string_view::npos ? 1 : 0;
        reads->m_denylist += text.find("'rv.denylist'") != std::string_view::npos ? 1 : 0;
        sqlite3_free(sql);
        return 0;
    }

    AppDatabase& m_database;
    std::atomic<int> m_catalogue = 0; // counted on the database's worker
    std::atomic<int> m_denylist = 0;
};

// Every check of a sale asks for the catalogue and the denylist: each is read once, and read
// again only after a change that may have touched it, however many sales follow.
TEST_F(PharmacyGuardTest, EachStoredTextIsReadOnceAndOnceMoreAfterEachChangeThatMayTouchIt)
{
    const StoredTextReads reads(db());
    // Two sales, so that the second shows whether the values read for the first were kept.
    const auto twoSales = [&] {
        for (int sale = 0; sale < 2; ++sale)
            EXPECT_EQ(refusal({line(uid("PARA"))}), "");
    };
    twoSales();
    EXPECT_EQ(reads.catalogue(), 1);
    EXPECT_EQ(reads.denylist(), 1);

    const std::string catalogue = storedText("rv.catalog").value();
    const std::string denylist = storedText("rv.denylist").value();
    SqliteConnection other = test::openRaw(folder().file());
    const struct {
        const char* what;
        std::function<void()> change;
        int catalogueReads;
        int denylistReads;
    } cases[] = {
        {"the same catalogue written again through the guard's connection",
         [&] {
             // The text is identical, yet one more read is expected: what drops the kept catalogue
             // is the write to its key, not a difference in content.
             change(
                 [&](SqliteConnection& c) { test::storeDeviceText(c, "rv.catalog", catalogue); });
         },
         1, 0},
        {"the same denylist written again through it",
         [&] {
             change(
                 [&](SqliteConnection& c) { test::storeDeviceText(c, "rv.denylist", denylist); });
         },
         0, 1},
        {"the location written through it",
         [&] {
             // The catalogue is only usable for its own location, so writing the location makes it
             // be read again; the denylist is left alone.
             change([](SqliteConnection& c) {
                 test::storeDeviceJson(c, "location", Json{{"id", "loc-1"}});
             });
         },
         1, 0},
        {"a write of the catalogue rolled back",
         [&] {
             // Nothing changes in the end, but one more read is still expected. The sales after it
             // also pass, which they could not if the unreadable text had been kept.
             EXPECT_THROW(write([](SqliteConnection& c) {
                              test::storeDeviceText(c, "rv.catalog", "not even JSON");
                              throw std::runtime_error("rolled back");
                          }),
                          std::runtime_error);
         },
         1, 0},
        {"another value written through it",
         [&] { change([](SqliteConnection& c) { test::storeDeviceText(c, "receipt", "{}"); }); }, 0,
         0},
        {"a commit of another connection, of another value",
         [&] {
             // The guard cannot see which key another connection wrote, so both texts are read
             // again even though neither changed.
             other.exec("INSERT INTO device_values (key, value) VALUES ('receipt', '[]') "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
         },
         1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts are compared as differences, so reads made by earlier cases, or by fetching the
        // stored texts above, do not matter.
        const int catalogueBefore = reads.catalogue();
        const int denylistBefore = reads.denylist();
        c.change();
        twoSales();
        EXPECT_EQ(reads.catalogue() - catalogueBefore, c.catalogueReads);
        EXPECT_EQ(reads.denylist() - denylistBefore, c.denylistReads);
    }
}

// Reading a stored value copies parts of it, once per level of nesting: a damaged one fails to
// read instead of overflowing the stack.
TEST_F(PharmacyGuardTest, StoredCatalogNestedTooDeepFailsToRead)
{
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    change([&](SqliteConnection& c) {
        // The nesting sits inside an otherwise fitting document with the right location, in the
        // place where the batches belong.
        pos::test::storeDeviceText(c, "rv.catalog",
                                   R"({"data":{"location_id":"loc-1","lots":)" + deep + "}}");
    });
    // Awaited directly because this is a JSON error and not a rule violation, so the refusal
    // helper would not turn it into a code.
    EXPECT_THROW(test::awaitTask(guard.assertCart({line(uid("PARA"))})), core::JsonTextError);
}

TEST_F(PharmacyGuardTest, SaleLotsSkipMalformedLines)
{
    change([](SqliteConnection& c) {
        pos::test::storeDeviceJson(
            c, "rv.sale_lots.sale-1",
            Json{{"lines",
                  Json::array({
                      {{"line_no", 1},
                       {"lot_id", "a"},
                       {"lot_number", "B2"},
                       {"expires_on", "2026-06-01"}},
                      {{"line_no", "2"},
                       {"lot_id", "b"},
                       {"lot_number", "C1"},
                       {"expires_on", "2026-07-01"}},
                      {{"line_no", 3}, {"lot_id", "c"}, {"expires_on", "2026-07-01"}},
                      "junk",
                      {{"line_no", 4},
                       {"lot_id", "d"},
                       {"lot_number", "D1"},
                       {"expires_on", "2026-08-01"}},
                  })}});
    });
    const auto lots = test::awaitTask(saleLots(db(), "sale-1"));
    EXPECT_EQ(lots,
              (std::map<std::int64_t, core::LineLot>{{1, {"a", "B2", "2026-06-01"}},
                                                     {4, {"d", "D1", "2026-08-01"}}}));
    // A sale with nothing stored gives an empty map and not an error.
    EXPECT_TRUE(test::awaitTask(saleLots(db(), "sale-2")).empty());
}

} // namespace
} // namespace pos::app
