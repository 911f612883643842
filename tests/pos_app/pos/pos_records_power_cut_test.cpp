// Acknowledged records survive a power cut: the records writer works a seeded till on a file
// system that forgets what was not synced; the power goes at a random write, and the file, reopened
// as the till opens it at start, holds every record acknowledged before the cut, whole, and
// the till sells on. The same for a first start with its data folders, and for the upgrade of a
// till of the previous schema with its backup and marker.
#include "pos_app/data/database_file.h"
#include "pos_app/data/file_writes.h"
#include "pos_app/data/local_database.h"
#include "pos_app/data/query.h"
#include "pos_app/data/schema.h"
#include "pos_app/platform/secure_store.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/trusted_clock.h"
#include "tests/support/cheap_key_derivation.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/memory_secure_store.h"
#include "tests/support/power_cut_vfs.h"
#include "tests/support/seed_pull.h"
#include "tests/support/seeded_till.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace pos::test {
namespace {

using app::AppDatabase;
using app::SqliteConnection;
using core::CashMovementType;
using core::Decimal;

// The number of cuts per shard (the first start and the upgrade take twice as many) and the
// first seed; both may be set to replay or to run more.
int cutsPerShard()
{
    const char* text = std::getenv("POS_POWER_CUTS");
    return text ? std::atoi(text) : 25;
}

std::uint32_t baseSeed()
{
    const char* text = std::getenv("POS_POWER_CUT_SEED");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20261219u;
}

// The records writer over one open database, with the clocks standing still at the seeded
// server time, and what it has sold so far.
struct Till {
    explicit Till(AppDatabase& opened) : database(opened) { clocks.wallMs = till::serverMs; }

    app::Shift openShift()
    {
        if (std::optional<app::Shift> shift = awaitTask(records.openShift()))
            return *shift;
        return awaitTask(records.startShift(0, till::cashierId));
    }
    std::string sell(core::Cart cart, const char* method)
    {
        const std::int64_t total = cart.price(Decimal::parse("100")).total;
        const auto sale = awaitTask(records.completeSale({.cart = std::move(cart),
                                                          .maxDiscountPercent = Decimal::parse("5"),
                                                          .payments = {{method, total}},
                                                          .shift = openShift(),
                                                          .staffId = till::cashierId}));
        sales.push_back(sale.saleId);
        return sale.saleId;
    }

    AppDatabase& database;
    FakeClocks clocks;
    app::TrustedClock clock{database, clocks.wall(), clocks.stopwatch()};
    app::PharmacyGuard guard{database, clock};
    app::PosRecords records{database, clock, guard};
    std::vector<std::string> sales;
    std::vector<std::string> documents; // ids of sales and returns, to find in the outbox
};

using Operation = std::function<void(Till&)>;

// Each acknowledged when it returns. A checkpoint among them, as the engine runs one when the
// WAL grows: its writes to the main file are not synced until it ends.
const std::vector<Operation>& operations()
{
    static const std::vector<Operation> list = {
        [](Till& t) { t.documents.push_back(t.sell(core::Cart{{soapLine("1")}}, "cash")); },
        [](Till& t) {
            t.documents.push_back(t.sell(core::Cart{{riceBagLine("2"), soapLine("0.5")}}, "card"));
        },
        [](Till& t) {
            t.documents.push_back(
                t.sell(core::Cart{{carrierBagLine("1"), soapLine("3"), riceBagLine("1")}}, "cash"));
        },
        [](Till& t) {
            const auto returned = awaitTask(t.records.completeReturn(
                {.approverId = std::string(till::managerId),
                 .lines = {app::ReturnRequest{1, Decimal::parse("0.4"), true}},
                 .reason = "damaged",
                 .refundMethod = "cash",
                 .saleId = t.sales.at(1),
                 .shift = t.openShift(),
                 .staffId = till::cashierId}));
            t.documents.push_back(returned.returnId);
        },
        [](Till& t) {
            awaitTask(t.records.voidSale("wrong item", t.sales.at(2), till::managerId));
        },
        [](Till& t) {
            awaitTask(t.records.moveCash(1000, "float", t.openShift(), till::cashierId,
                                         CashMovementType::cashIn));
        },
        [](Till& t) {
            awaitTask(t.database.run(
                [](SqliteConnection& c) { c.exec("PRAGMA wal_checkpoint(PASSIVE)"); }));
        },
        [](Till& t) {
            awaitTask(t.records.moveCash(250, "bank", t.openShift(), till::cashierId,
                                         CashMovementType::cashOut));
        },
        [](Till& t) { t.documents.push_back(t.sell(core::Cart{{soapLine("2")}}, "cash")); },
        [](Till& t) {
            awaitTask(t.records.closeShift(t.openShift(), {}, std::nullopt, till::cashierId));
        },
    };
    return list;
}

// Every table the operations write, counted, with the stock levels, number blocks and shifts
// as they stand: two files hold the same records exactly when their digests agree.
std::string digest(SqliteConnection& c)
{
    return c
        .firstText("SELECT (SELECT count(*) FROM sales) || ' sales, ' || "
                   "(SELECT count(*) FROM sale_lines) || ' lines, ' || "
                   "(SELECT count(*) FROM sale_payments) || ' payments, ' || "
                   "(SELECT count(*) FROM returns) || ' returns, ' || "
                   "(SELECT count(*) FROM return_lines) || ' return lines, ' || "
                   "(SELECT count(*) FROM return_refunds) || ' refunds, ' || "
                   "(SELECT count(*) FROM sale_voids) || ' voids, ' || "
                   "(SELECT count(*) FROM cash_movements) || ' cash movements, ' || "
                   "(SELECT count(*) FROM outbox) || ' outbox; stock ' || "
                   "(SELECT group_concat(variant_id || '=' || quantity, ' ') FROM "
                   "  (SELECT * FROM stock_levels ORDER BY variant_id)) || '; numbers ' || "
                   "(SELECT group_concat(series || '=' || next_value, ' ') FROM "
                   "  (SELECT * FROM number_blocks ORDER BY series)) || '; shifts ' || "
                   "(SELECT group_concat(coalesce(z_number, 'open'), ' ') FROM "
                   "  (SELECT * FROM shifts ORDER BY opened_at))")
        .value_or("");
}

std::string digestOf(AppDatabase& database)
{
    return awaitTask(database.run([](SqliteConnection& c) { return digest(c); }));
}

// Documents acknowledged but missing, or without an outbox record naming them (a later return
// or void names its sale too).
std::vector<std::string> lostDocuments(SqliteConnection& c, const std::vector<std::string>& ids)
{
    std::vector<std::string> lost;
    auto found = c.prepare("SELECT (SELECT count(*) FROM sales WHERE id = ?1) + "
                           "(SELECT count(*) FROM returns WHERE id = ?1), "
                           "(SELECT count(*) FROM outbox WHERE instr(payload, ?1) > 0)");
    for (const std::string& id : ids) {
        found.bind(1, id);
        found.step();
        if (found.int64(0) != 1 || found.int64(1) < 1)
            lost.push_back(id);
        found.reset();
    }
    return lost;
}

// Records half there: a sale without its lines, payments or outbox record, an outbox record
// of a sale that is not there, a receipt number at or past the block's next value.
std::int64_t halfThere(SqliteConnection& c)
{
    return c.firstInt64(
        "SELECT (SELECT count(*) FROM sales s WHERE "
        "  NOT EXISTS (SELECT 1 FROM sale_lines WHERE sale_id = s.id) "
        "  OR NOT EXISTS (SELECT 1 FROM sale_payments WHERE sale_id = s.id) "
        "  OR (SELECT count(*) FROM outbox WHERE type = 'sale.completed' "
        "      AND json_extract(payload, '$.sale_id') = s.id) <> 1) + "
        "(SELECT count(*) FROM outbox WHERE type = 'sale.completed' AND "
        "  json_extract(payload, '$.sale_id') NOT IN (SELECT id FROM sales)) + "
        "(SELECT count(*) FROM sales WHERE number LIKE 'R1-%' AND CAST(substr(number, 4) AS "
        "  INTEGER) >= (SELECT next_value FROM number_blocks WHERE series = 'receipt'))");
}

struct Outcome {
    std::string integrity;
    std::int64_t schema = 0;
    std::string digest;
    std::vector<std::string> lost;
    std::int64_t halfThere = 0;
    std::string soldOn; // the id of a sale made after the restart
};

// The file at start, opened as the till opens it, its log lines kept when asked.
std::unique_ptr<AppDatabase> startTill(const std::filesystem::path& file, app::SecureStore& secrets,
                                       std::vector<std::string>* log = nullptr,
                                       const app::FileWrites& files = app::FileWrites::disk())
{
    return awaitTask(app::LocalDatabase::open(
        file, secrets,
        [log](std::string_view line) {
            if (log)
                log->emplace_back(line);
        },
        files));
}

// The file of a till of the previous schema: its cash movements without their approver.
void downgradeToPreviousSchema(const std::filesystem::path& file)
{
    static_assert(app::currentSchemaVersion == 13, "the previous schema's form is schema 12's");
    SqliteConnection connection = openRaw(file);
    connection.exec("ALTER TABLE cash_movements DROP COLUMN approver_id");
    connection.exec("PRAGMA user_version = 12");
}

// What a till does after its upgrade, each acknowledged when it returns: a sale, a checkpoint,
// a cash movement and another sale.
const std::vector<Operation>& afterUpgrade()
{
    static const std::vector<Operation> list = {operations().at(0), operations().at(6),
                                                operations().at(5), operations().at(8)};
    return list;
}

class PowerCutTest : public ::testing::Test {
protected:
    PowerCutTest() : vfs(PowerCutVfs::install())
    {
        vfs.restore();
        vfs.watch(folder.file("."));
    }

    // A seeded till with an open shift, closed, to copy for each run.
    void seedTemplate()
    {
        auto database = folder.open("template.db");
        FakeClocks clocks;
        clocks.wallMs = till::serverMs;
        app::TrustedClock clock(*database, clocks.wall(), clocks.stopwatch());
        awaitTask(database->transaction([&clock](app::Transaction& tx) {
            seedTill(tx);
            clock.anchor(tx, till::serverMs);
            openSeededShift(tx, till::serverMs / 1000);
        }));
        awaitTask(database->close());
    }

    // A copy of a template to work on, without the marker and backup of an earlier run.
    std::filesystem::path freshCopy(const std::string& from = "template.db")
    {
        const app::DatabaseFile run(folder.file());
        run.removeWithSidecars();
        const std::filesystem::path backup = run.backup(app::currentSchemaVersion - 1);
        for (const std::filesystem::path& left :
             {run.marker(), backup, app::DatabaseFile::temporaryCopy(backup)})
            std::filesystem::remove(left);
        std::filesystem::copy_file(folder.file(from), run.path());
        return run.path();
    }

    // Runs the operations until one fails; gives how many were acknowledged and the digest
    // after each when asked.
    std::size_t work(const std::filesystem::path& file, std::vector<std::string>* digests,
                     std::vector<std::string>& documents)
    {
        AppDatabase database(file, configureWithTestKey);
        Till till(database);
        std::size_t acknowledged = 0;
        try {
            for (const Operation& operation : operations()) {
                operation(till);
                ++acknowledged;
                if (digests)
                    digests->push_back(digestOf(database));
            }
        } catch (const std::exception& error) {
            // The power went: this operation was not acknowledged.
            if (!vfs.isCut())
                ADD_FAILURE() << "operation " << acknowledged << " failed: " << error.what();
        }
        documents = till.documents;
        awaitTask(database.close());
        return acknowledged;
    }

    // Opens the file as the till does at start, its log lines kept when asked, checks it and
    // sells on.
    Outcome reopen(const std::filesystem::path& file, const std::vector<std::string>& documents,
                   std::vector<std::string>* log = nullptr)
    {
        MemorySecureStore secrets(app::databaseKeySecret, std::string(64, 'a'));
        std::unique_ptr<AppDatabase> database = startTill(file, secrets, log);
        Outcome outcome = awaitTask(database->run([&documents](SqliteConnection& c) {
            return Outcome{.integrity = c.firstText("PRAGMA integrity_check").value_or(""),
                           .schema = c.firstInt64("PRAGMA user_version"),
                           .digest = digest(c),
                           .lost = lostDocuments(c, documents),
                           .halfThere = halfThere(c),
                           .soldOn = {}};
        }));
        Till till(*database);
        outcome.soldOn = till.sell(core::Cart{{soapLine("1")}}, "cash");
        awaitTask(database->close());
        return outcome;
    }

    // Runs the work again and again, the power cut after each of the first cuts' writes, then at
    // a random one of its writes each time (at its end when it writes fewer), and checks what the
    // next start finds; the seed and the cut are named on every failure, and the first failing
    // run ends the loop.
    void cutRepeatedly(std::uint32_t seed, std::int64_t writes, const std::function<void()>& work,
                       const std::function<void()>& check,
                       const std::vector<std::int64_t>& firstCuts = {}, int cuts = cutsPerShard())
    {
        std::mt19937 random(seed);
        for (int run = 0; run < cuts && !HasFailure(); ++run) {
            const std::int64_t randomCut = 1 + static_cast<std::int64_t>(random() % writes);
            const std::int64_t cutAt =
                static_cast<std::size_t>(run) < firstCuts.size() ? firstCuts[run] : randomCut;
            const std::uint32_t cutSeed = random();
            SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) +
                         ", cut after write " + std::to_string(cutAt) + " of " +
                         std::to_string(writes));
            vfs.restore();
            vfs.cutAfterWrite(cutAt, cutSeed);
            work();
            if (!vfs.isCut())
                vfs.cut(cutSeed);
            vfs.restore();
            check();
        }
        std::printf("%s: %d cuts of %lld writes, seed %u\n",
                    ::testing::UnitTest::GetInstance()->current_test_info()->name(), cuts,
                    static_cast<long long>(writes), seed);
    }

    // Every file of the test, the seeded templates included, is keyed this way: each cut costs
    // two or three opens, and the app's own derivation at each would be most of the test's time.
    CheapKeyDerivation cheapKeys;
    PowerCutVfs& vfs;
    DatabaseFolder folder;
};

class PowerCut : public PowerCutTest, public ::testing::WithParamInterface<int> {};

TEST_P(PowerCut, EveryAcknowledgedRecordSurvivesACutAtAnyWrite)
{
    seedTemplate();
    // The records before the first operation, then an uncut run: how many writes the
    // operations make, and the records after each.
    std::vector<std::string> digests;
    {
        AppDatabase database(freshCopy(), configureWithTestKey);
        digests.push_back(digestOf(database));
        awaitTask(database.close());
    }
    vfs.restore();
    std::vector<std::string> documents;
    ASSERT_EQ(work(freshCopy(), &digests, documents), operations().size());
    const std::int64_t writes = vfs.writes();
    ASSERT_GT(writes, 0);

    std::filesystem::path file;
    std::size_t acknowledged = 0;
    std::vector<std::string> acknowledgedDocuments;
    const auto workUntilCut = [&] {
        file = freshCopy();
        acknowledged = work(file, nullptr, acknowledgedDocuments);
    };
    const auto checkReopened = [&] {
        const Outcome outcome = reopen(file, acknowledgedDocuments);
        EXPECT_EQ(outcome.integrity, "ok");
        EXPECT_THAT(outcome.lost, ::testing::IsEmpty());
        EXPECT_EQ(outcome.halfThere, 0);
        // What was acknowledged, and possibly the operation the power cut short, whole.
        std::vector<std::string> allowed = {digests.at(acknowledged)};
        if (acknowledged + 1 < digests.size())
            allowed.push_back(digests.at(acknowledged + 1));
        EXPECT_THAT(allowed, ::testing::Contains(outcome.digest))
            << acknowledged << " operations acknowledged";
        EXPECT_FALSE(outcome.soldOn.empty());
    };
    cutRepeatedly(baseSeed() + static_cast<std::uint32_t>(GetParam()), writes, workUntilCut,
                  checkReopened);
}

INSTANTIATE_TEST_SUITE_P(FourShards, PowerCut, ::testing::Range(0, 4));

// The first start makes the key, the data folder and the folder above it, the file and its
// schema: cut anywhere in it, the next start finds a whole file of the current schema, or none
// and makes it; cut after it, the file is there.
TEST_F(PowerCutTest, AFirstStartCutAtAnyWriteStartsAgainWithAWholeFile)
{
    const std::filesystem::path tillData = folder.file("Rovalen+");
    const std::filesystem::path file = tillData / "POS" / "vantaro.db";
    {
        MemorySecureStore secrets;
        awaitTask(startTill(file, secrets, nullptr, vfs.files())->close());
    }
    const std::int64_t writes = vfs.writes();
    // Each folder cut as it is made and at the write after it, once it is synced into its
    // parent; then a cut after the whole start.
    std::vector<std::int64_t> firstCuts;
    for (const std::int64_t write : vfs.writesBesideEngine())
        firstCuts.insert(firstCuts.end(), {write, write + 1});
    ASSERT_EQ(firstCuts.size(), 4u);
    firstCuts.push_back(writes + 1);
    std::filesystem::remove_all(tillData);
    vfs.restore();

    std::optional<MemorySecureStore> secrets;
    bool started = false;
    const auto startUntilCut = [&] {
        secrets.emplace();
        started = false;
        try {
            awaitTask(startTill(file, *secrets, nullptr, vfs.files())->close());
            started = true;
        } catch (const std::exception& error) {
            if (!vfs.isCut())
                ADD_FAILURE() << "the first start failed: " << error.what();
        }
    };
    const auto checkStarted = [&] {
        if (started)
            EXPECT_TRUE(std::filesystem::exists(file)) << "a first start that ended lost its file";
        std::unique_ptr<AppDatabase> database;
        ASSERT_NO_THROW(database = startTill(file, *secrets));
        const auto [integrity, version] = awaitTask(database->run([](SqliteConnection& c) {
            return std::pair(c.firstText("PRAGMA integrity_check").value_or(""),
                             c.firstInt64("PRAGMA user_version"));
        }));
        awaitTask(database->close());
        EXPECT_EQ(integrity, "ok");
        EXPECT_EQ(version, AppDatabase::schemaVersion);
        std::filesystem::remove_all(tillData); // the next run starts without the folders
    };
    cutRepeatedly(baseSeed(), writes, startUntilCut, checkStarted, firstCuts, 2 * cutsPerShard());
}

// A till of the previous schema with sales in it starts the upgraded app and sells on: cut
// anywhere in that (the check, the backup and its rename, the marker, the upgrade, its end and
// the sales after it), the next start finds either the old file whole and upgrades it again, or
// the upgraded one with every sale acknowledged since; never neither.
TEST_F(PowerCutTest, AnUpgradeCutAtAnyWriteKeepsTheOldFileOrTheNewOneWhole)
{
    seedTemplate();
    // The previous schema's file, with sales in it.
    std::vector<std::string> oldDocuments;
    {
        const std::filesystem::path file = freshCopy();
        const auto sales = std::vector<Operation>(operations().begin(), operations().begin() + 3);
        AppDatabase database(file, configureWithTestKey);
        Till till(database);
        for (const Operation& operation : sales)
            operation(till);
        oldDocuments = till.documents;
        awaitTask(database.close());
        downgradeToPreviousSchema(file);
        std::filesystem::rename(file, folder.file("previous.db"));
    }
    MemorySecureStore secrets(app::databaseKeySecret, std::string(64, 'a'));

    // Runs the upgrade and the sales after it until one fails; gives how many were
    // acknowledged (the upgrade the first) and the records after each when asked.
    std::filesystem::path file;
    std::vector<std::string> documents;
    const auto upgradeAndSell = [&](std::vector<std::string>* digests) {
        file = freshCopy("previous.db");
        documents = oldDocuments;
        std::size_t acknowledged = 0;
        std::unique_ptr<AppDatabase> database;
        try {
            database = startTill(file, secrets, nullptr, vfs.files());
            ++acknowledged;
            Till till(*database);
            for (const Operation& operation : afterUpgrade()) {
                if (digests)
                    digests->push_back(digestOf(*database));
                operation(till);
                ++acknowledged;
                documents.insert(documents.end(), till.documents.begin(), till.documents.end());
                till.documents.clear();
            }
            if (digests)
                digests->push_back(digestOf(*database));
        } catch (const std::exception& error) {
            if (!vfs.isCut())
                ADD_FAILURE() << "step " << acknowledged << " failed: " << error.what();
        }
        if (database)
            awaitTask(database->close());
        return acknowledged;
    };

    // The old file's records, then the records after the upgrade and after each sale.
    std::vector<std::string> digests;
    {
        AppDatabase database(freshCopy("previous.db"), configureWithTestKey);
        digests.push_back(digestOf(database));
        awaitTask(database.close());
    }
    vfs.restore();
    ASSERT_EQ(upgradeAndSell(&digests), afterUpgrade().size() + 1);
    const std::int64_t writes = vfs.writes();
    // The backup's copy and rename, the marker and its removal are cut every time: as each is
    // made, and once it is synced, at the write after it.
    std::vector<std::int64_t> besideEngine;
    for (const std::int64_t write : vfs.writesBesideEngine())
        besideEngine.insert(besideEngine.end(), {write, write + 1});
    ASSERT_EQ(besideEngine.size(), 8u);

    std::size_t acknowledged = 0;
    // A start that finds the marker puts the backup back: the power goes in that start too, at
    // one of its first writes, before the start that is checked.
    std::mt19937 recoveryCuts(baseSeed());
    const auto cutTheRecovery = [&] {
        if (!std::filesystem::exists(app::DatabaseFile(file).marker()))
            return;
        const std::int64_t cutAt = 1 + static_cast<std::int64_t>(recoveryCuts() % 10);
        const std::uint32_t cutSeed = recoveryCuts();
        SCOPED_TRACE("the start that puts the backup back cut after its write " +
                     std::to_string(cutAt));
        vfs.cutAfterWrite(cutAt, cutSeed);
        try {
            awaitTask(startTill(file, secrets, nullptr, vfs.files())->close());
        } catch (const std::exception& error) {
            if (!vfs.isCut())
                ADD_FAILURE() << "the start that puts the backup back failed: " << error.what();
        }
        if (!vfs.isCut())
            vfs.cut(cutSeed);
        vfs.restore();
    };
    const auto checkStarted = [&] {
        cutTheRecovery();
        std::vector<std::string> log;
        Outcome outcome;
        ASSERT_NO_THROW(outcome = reopen(file, documents, &log));
        EXPECT_EQ(outcome.integrity, "ok");
        EXPECT_EQ(outcome.schema, app::currentSchemaVersion);
        EXPECT_THAT(outcome.lost, ::testing::IsEmpty());
        EXPECT_EQ(outcome.halfThere, 0);
        std::vector<std::string> allowed = {digests.at(acknowledged)};
        if (acknowledged + 1 < digests.size())
            allowed.push_back(digests.at(acknowledged + 1));
        EXPECT_THAT(allowed, ::testing::Contains(outcome.digest))
            << acknowledged << " steps acknowledged";
        // An upgrade that was acknowledged is never undone from its backup.
        if (acknowledged > 0)
            EXPECT_THAT(log,
                        ::testing::Not(::testing::Contains(
                            ::testing::HasSubstr("interrupted migration was undone"))));
        EXPECT_FALSE(outcome.soldOn.empty());
    };
    cutRepeatedly(
        baseSeed(), writes, [&] { acknowledged = upgradeAndSell(nullptr); }, checkStarted,
        besideEngine, 2 * cutsPerShard());
}

} // namespace
} // namespace pos::test
