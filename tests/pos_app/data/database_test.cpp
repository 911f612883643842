/*
 * Exercises the database through its worker thread: jobs and transactions are submitted from the
 * test's thread, run on the worker's connection, and hand results, exceptions and callbacks back.
 * Table-change notices and live queries arrive on the same path, so tests call drain before they
 * count them. Further tests cover opening that fails, closing, and a process that exits while a
 * job is still running; that last one needs a child process, whose output tells the order of
 * events.
 */
#include "pos_app/data/database.h"
#include "pos_app/data/database_worker.h"
#include "pos_app/data/live_query.h"
#include "pos_app/data/query.h"
#include "pos_app/data/schema.h"
#include "tests/support/child_process.h"
#include "tests/support/database_fixture.h"
#include "tests/support/hang_limit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace pos::app {
namespace {

using namespace pos::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// How many of this process's file descriptors are open on the file (or its side files).
int openHandlesOn(const std::filesystem::path& file)
{
    int count = 0;
    // Entries here are links to whatever each descriptor has open. The System filter keeps those
    // whose target is not an ordinary file, such as pipes.
    for (const auto& entry : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
        const auto target = entry.symLinkTarget().toStdString();
        // Comparing only the beginning also counts side files such as the -wal and -shm ones,
        // whose names start with the database's.
        if (target.rfind(file.string(), 0) == 0)
            ++count;
    }
    return count;
}

// An exception the database code knows nothing about. Its code shows that the very same error, not
// a translated one, reached the caller.
struct Refused : std::exception {
    explicit Refused(int refusedCode) : code(refusedCode) {}
    int code;
};

class Database : public DatabaseTest {
protected:
    std::int64_t deviceValueCount()
    {
        return awaitTask(db().run([](SqliteConnection& c) {
            return c.firstInt64("SELECT count(*) FROM device_values");
        }));
    }
    // Runs inside a job on the worker's connection. As an upsert it can be repeated for a key that
    // already has a row.
    static void setValue(SqliteConnection& c, const AppDatabase& d, const std::string& key,
                         const std::string& value)
    {
        upsert(c, d.deviceValues(), DeviceValuesCompanion::insert(key, value));
    }
    // A job after everything already submitted: once it is back, every earlier job's
    // results and change notices have been delivered.
    void drain()
    {
        awaitTask(db().run([](SqliteConnection&) {}));
    }

    const AppDatabase& d = db();
};

TEST_F(Database, ResultsAndExceptionsReachTheCallerUnchanged)
{
    EXPECT_EQ(awaitTask(db().run([](SqliteConnection& c) { return c.firstText("SELECT 'done'"); })),
              "done");
    try {
        // The lambda only throws, so its return type is spelled out to take the path of a job that
        // returns a value.
        awaitTask(db().run([](SqliteConnection&) -> int { throw Refused(42); }));
        FAIL();
    } catch (const Refused& refused) {
        EXPECT_EQ(refused.code, 42);
    }
    try {
        awaitTask(db().run([](SqliteConnection& c) { c.exec("SELECT * FROM nowhere"); }));
        FAIL();
    } catch (const SqliteError& error) {
        EXPECT_STREQ(error.what(), "no such table: nowhere");
    }
}

TEST_F(Database, TransactionCommitsOrRollsBackWhole)
{
    std::vector<std::string> calls;
    const auto mainThread = std::this_thread::get_id();
    // Each callback checks that it runs on the test's thread; that is also why the list needs no
    // lock.
    auto record = [&](const char* what) {
        return [&calls, what, mainThread] {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            calls.push_back(what);
        };
    };
    const auto seen = awaitTask(db().transaction([&](Transaction& tx) {
        setValue(tx, d, "language", "fr");
        tx.afterCommit(record("committed"));
        tx.afterRollback(record("rolled back"));
        // Counted on the transaction's own connection, so the row written above is seen before it
        // is committed.
        return tx.connection().firstInt64("SELECT count(*) FROM device_values");
    }));
    EXPECT_EQ(seen, 1);
    // Its place in the list shows that the commit callback ran before the awaiting caller went on.
    calls.push_back("caller resumed");
    try {
        awaitTask(db().transaction([&](Transaction& tx) {
            setValue(tx, d, "server_url", "https://example.test");
            tx.afterCommit(record("committed twice"));
            tx.afterRollback(record("rolled back"));
            throw Refused(7);
        }));
        FAIL();
    } catch (const Refused& refused) {
        EXPECT_EQ(refused.code, 7);
    }
    // "committed twice" must be missing: a transaction that throws runs its rollback callback and
    // drops the commit one.
    EXPECT_THAT(calls, ElementsAre("committed", "caller resumed", "rolled back"));
    EXPECT_EQ(deviceValueCount(), 1);
}

// The check runs in the write's own transaction: what it reads is what the body writes over, and
// a check that declines, or throws, leaves nothing of the transaction.
TEST_F(Database, TransactionIfChecksInsideTheTransactionAndRollsBackWhenItDeclines)
{
    std::vector<std::string> calls;
    auto record = [&](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    int notices = 0;
    const auto counting = db().onTablesChanged([&](const TableSet&) { ++notices; });
    // The passing case comes last, so the row and notice counts stay at 0 through the first two
    // cases and reach 1 only at the end.
    const struct {
        const char* what;
        bool pass;
        bool throws;
    } cases[] = {{"declines", false, false}, {"throws", false, true}, {"passes", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool bodyRan = false;
        const auto run = [&] {
            return awaitTask(db().transactionIf(
                [&](SqliteConnection& connection) {
                    EXPECT_FALSE(connection.inAutocommit());
                    // The check writes a row itself, so a rollback that missed the check's own
                    // work would show up in the count below.
                    setValue(connection, d, "checked", c.what);
                    if (c.throws)
                        throw Refused(3);
                    return c.pass;
                },
                [&](Transaction& tx) {
                    bodyRan = true;
                    tx.afterCommit(record("committed"));
                    tx.afterRollback(record("rolled back"));
                }));
        };
        if (c.throws)
            EXPECT_THROW(run(), Refused);
        else
            EXPECT_EQ(run(), c.pass);
        // Notices may arrive after the result, so the count is read only once they have been
        // delivered.
        drain();
        EXPECT_EQ(bodyRan, c.pass);
        EXPECT_EQ(deviceValueCount(), c.pass ? 1 : 0);
        EXPECT_EQ(notices, c.pass ? 1 : 0);
    }
    // No "rolled back" appears, because the callbacks are registered in the body, which does not
    // run when the check declines or throws.
    EXPECT_THAT(calls, ElementsAre("committed"));
}

TEST_F(Database, ConstraintFailureRollsBackWithSqlitesMessage)
{
    try {
        awaitTask(db().transaction([&](SqliteConnection& c) {
            // This write succeeds on its own; it is there to show that the failing insert after it
            // takes it back.
            setValue(c, d, "language", "fr");
            insert(c, d.cashMovements(),
                   CashMovementsCompanion::insert("m1", "no-such-shift", "s1", "cash_in", 100,
                                                  "float", DateTime{}));
        }));
        FAIL();
    } catch (const SqliteError& error) {
        EXPECT_STREQ(error.what(), "FOREIGN KEY constraint failed");
    }
    EXPECT_EQ(deviceValueCount(), 0);
}

TEST_F(Database, LiveQueryRunsAgainAfterCommitAndNotAfterRollback)
{
    std::vector<std::vector<std::string>> results;
    std::vector<TableSet> notices;
    auto subscription =
        db().onTablesChanged([&](const TableSet& tables) { notices.push_back(tables); });
    // The query names the tables it reads, and a notice for one of them makes it run again. It
    // also runs once at the start, which gives the first, empty result.
    auto live = watch(
        db(), readsTables(d.deviceValues()),
        [&d = d](SqliteConnection& c) {
            std::vector<std::string> keys;
            for (const auto& row :
                 select(c, d.deviceValues()).orderBy(d.deviceValues().key()).get())
                keys.push_back(row.key());
            return keys;
        },
        [&](const std::vector<std::string>& keys) { results.push_back(keys); });
    drain();
    ASSERT_THAT(results, ElementsAre(ElementsAre()));

    awaitTask(db().transaction([&](SqliteConnection& c) {
        setValue(c, d, "language", "fr");
        setValue(c, d, "hardware", "{}");
    }));
    drain();
    // Two writes in one transaction lead to one new result and one notice. The keys come back
    // sorted, so "hardware" stands before "language" although it was written second.
    EXPECT_THAT(results, ElementsAre(ElementsAre(), ElementsAre("hardware", "language")));
    EXPECT_THAT(notices, ElementsAre(TableSet{"device_values"}));

    EXPECT_THROW(awaitTask(db().transaction([&](SqliteConnection& c) {
                     setValue(c, d, "blocked", "{}");
                     throw Refused(1);
                 })),
                 Refused);
    // A plain run without a transaction is noticed too, but under the taxes table, so the live
    // query stays at two results.
    awaitTask(db().run([&](SqliteConnection& c) {
        insert(c, d.taxes(),
               TaxesCompanion::insert("t1", "VAT", "16")); // a table the query does not read
    }));
    drain();
    EXPECT_EQ(results.size(), 2u);
    EXPECT_THAT(notices, ElementsAre(TableSet{"device_values"}, TableSet{"taxes"}));

    // Dropping the handle ends the query, so the next write to its table adds no third result.
    live.reset();
    awaitTask(db().run([&](SqliteConnection& c) { setValue(c, d, "language", "de"); }));
    drain();
    EXPECT_EQ(results.size(), 2u);
}

// A consumer may drop its live query from inside the result callback.
TEST_F(Database, LiveQueryMayBeDroppedByItsOwnResult)
{
    int results = 0;
    // Declared apart from the assignment so the callback can refer to it. The first result must
    // not be delivered before watch has returned, or the reset would find nothing to drop.
    std::unique_ptr<LiveQueryBase> live;
    live = watch(
        db(), readsTables(d.deviceValues()),
        [](SqliteConnection& c) { return c.firstInt64("SELECT count(*) FROM device_values"); },
        [&](std::int64_t) {
            ++results;
            live.reset();
        });
    // Delivers the first result, which drops the query; the write after it would otherwise bring a
    // second one.
    drain();
    awaitTask(db().run([&](SqliteConnection& c) { setValue(c, d, "language", "fr"); }));
    drain();
    EXPECT_EQ(live, nullptr);
    EXPECT_EQ(results, 1);
}

TEST_F(Database, DeletingEveryRowIsNoticed)
{
    awaitTask(db().run([&](SqliteConnection& c) {
        insert(c, d.storeSales(),
               StoreSalesCompanion{.id = "s1",
                                   .number = "R-1",
                                   .registerName = "Front",
                                   .occurredAt = DateTime{},
                                   .total = 100,
                                   .voided = false,
                                   .document = "{}"});
    }));
    std::vector<TableSet> notices;
    auto subscription =
        db().onTablesChanged([&](const TableSet& tables) { notices.push_back(tables); });
    // A delete without a condition is a case of its own: SQLite can clear a table that has no
    // triggers without visiting its rows, and row-by-row change hooks then stay silent.
    EXPECT_EQ(awaitTask(db().run(
                  [&](SqliteConnection& c) { return deleteFrom(c, d.storeSales()).go(); })),
              1);
    // The number index's trigger deletes the row's entry too.
    EXPECT_THAT(notices, ElementsAre(TableSet{"store_sales", "store_sales_search"}));
}

// A write that committed stays noticed when a later statement of the same job rolls back.
TEST_F(Database, CommittedWriteIsNoticedThoughALaterStatementRollsBack)
{
    std::vector<TableSet> notices;
    auto subscription =
        db().onTablesChanged([&](const TableSet& tables) { notices.push_back(tables); });
    // A plain run commits each statement by itself, so "language" is already stored when the
    // insert fails, and its notice must go out although the job ends in an exception.
    EXPECT_THROW(awaitTask(db().run([&](SqliteConnection& c) {
                     setValue(c, d, "language", "fr");
                     insert(c, d.cashMovements(),
                            CashMovementsCompanion::insert("m1", "no-such-shift", "s1", "cash_in",
                                                           100, "float", DateTime{}));
                 })),
                 SqliteError);
    awaitTask(db().run([&](SqliteConnection& c) {
        setValue(c, d, "hardware", "{}");
        // Only "blocked" falls between BEGIN and ROLLBACK; "hardware" was committed before it.
        c.exec("BEGIN IMMEDIATE");
        setValue(c, d, "blocked", "{}");
        c.exec("ROLLBACK");
    }));
    // The two rows are "language" and "hardware", one from each job, and each job gives one
    // notice.
    EXPECT_EQ(deviceValueCount(), 2);
    EXPECT_THAT(notices, ElementsAre(TableSet{"device_values"}, TableSet{"device_values"}));
}

TEST_F(Database, TwoWritesStartedTogetherRunOneAfterTheOther)
{
    awaitTask(db().run([&](SqliteConnection& c) {
        insert(c, d.stockLevels(), StockLevelsCompanion::insert("v1", "0"));
    }));
    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    // Reads the level and writes it back plus one. If two of these overlapped, both could read 0
    // and write 1, and one addition would be lost.
    auto addOne = [&](SqliteConnection& c) {
        // inside++ gives the value from before the increment, so anything above 0 means another
        // body had not left yet. Once set, the flag stays set.
        overlapped = overlapped || inside++ > 0;
        const auto level = select(c, d.stockLevels()).getSingle();
        update(c, d.stockLevels())
            .write(
                StockLevelsCompanion{.quantity = std::to_string(std::stoi(level.quantity()) + 1)});
        --inside;
    };
    // Both transactions are created before either is awaited, which gives them the chance to
    // overlap.
    auto first = db().transaction(addOne);
    auto second = db().transaction(addOne);
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(awaitTask(db().run([&](SqliteConnection& c) {
                  return select(c, d.stockLevels()).getSingle().quantity();
              })),
              "2");
}

TEST_F(Database, CloseReleasesTheFileAndLaterJobsFail)
{
    // Makes sure the database has been opened, so the handle count before closing is not zero for
    // the wrong reason.
    drain();
    EXPECT_GT(openHandlesOn(folder().file()), 0);
    awaitTask(db().close());
    EXPECT_EQ(openHandlesOn(folder().file()), 0);
    // A job sent after close must fail with an error; one that was silently dropped would leave
    // its caller waiting.
    EXPECT_THROW(drain(), SqliteError);
}

TEST(DatabaseOpen, FailedFirstOpenReportsSqlitesMessageAndLeavesNoHandle)
{
    DatabaseFolder folder;
    // Creates an ordinary, unencrypted database, which cannot be read with the key set below.
    openRaw(folder.file()).exec("CREATE TABLE t (a)");
    AppDatabase db(folder.file(), [](SqliteConnection& c) {
        c.exec("PRAGMA hexkey = '" + std::string(64, 'b') + "'");
        c.exec("PRAGMA journal_mode = WAL");
    });
    try {
        // The constructor does not report the failed open; the first job does.
        awaitTask(db.run([](SqliteConnection& c) { return c.firstInt64("SELECT 1"); }));
        FAIL();
    } catch (const SqliteError& error) {
        EXPECT_STREQ(error.what(), "file is not a database");
    }
    // Checked before close is called, so the failed open itself must have let go of the file.
    EXPECT_EQ(openHandlesOn(folder.file()), 0);
    awaitTask(db.close());
}

TEST(DatabaseOpen, FailedCreateStepIsRetriedCleanlyByTheNextOpen)
{
    DatabaseFolder folder;
    // The hook sees the statements of the create step and stops at the first that begins with
    // CREATE TRIGGER, so the step breaks off partway.
    auto failing = folder.open("vantaro.db", {[](std::string_view statement) {
                                   if (statement.find("CREATE TRIGGER") == 0)
                                       throw std::runtime_error("stopped in the create step");
                               }});
    EXPECT_THROW(awaitTask(failing->run([](SqliteConnection&) {})), std::runtime_error);
    awaitTask(failing->close());
    auto db = folder.open();
    // Reaching the current version shows that the second open went through the whole create step
    // and was not stopped by remains of the first.
    EXPECT_EQ(
        awaitTask(db->run([](SqliteConnection& c) { return c.firstInt64("PRAGMA user_version"); })),
        currentSchemaVersion);
}

// A worker still busy when the process exits, as a database still opening then is: its job
// must end before the exit clean-up (libcrypto's, static destruction) that it would race.
std::atomic<bool> jobStarted{false};
// Set by the exit handler; the job spins on it, so it is certain to be still running when the exit
// begins.
std::atomic<bool> exitBegan{false};
// Set as the job's last act and read by ExitWitness, whose output depends on whether that came
// first.
std::atomic<bool> jobEnded{false};

// Destroyed after every exit step registered after it was made.
struct ExitWitness {
    ~ExitWitness()
    {
        std::puts(jobEnded ? "job ended first" : "exit clean-up ran beside the job");
        // Flushed at once, so the line reaches the parent process however late in the exit this
        // runs.
        std::fflush(stdout);
    }
};

// Initialised before main, so the mode is already registered when the child process starts and
// looks for it.
const bool busyAtExitMode =
    pos::test::registerChildMode("worker-busy-at-exit", [](const std::vector<std::string>&) {
        // Exit steps run in reverse order of registration. The witness is made first, so it is
        // destroyed after the handler below and after whatever the worker registers.
        static ExitWitness witness;
        auto* worker = new DatabaseWorker;     // never destroyed, like services still opening
        std::atexit([] { exitBegan = true; }); // registered last, so run first
        worker->post([] {
            jobStarted = true;
            while (!exitBegan)
                std::this_thread::yield();
            // volatile keeps the compiler from removing the loop. The work makes the job last well
            // past the start of the exit, so an exit that did not wait would be caught.
            volatile std::uint64_t work = 0; // a key derivation's worth of work, roughly
            for (std::uint64_t i = 0; i < 50'000'000; ++i)
                work = work + i;
            jobEnded = true;
        });
        while (!jobStarted) // a job still posted is dropped at exit, one running is not
            std::this_thread::yield();
        return 0;
    });

TEST(DatabaseWorkerTest, AJobRunningAtProcessExitEndsBeforeTheExitCleanUp)
{
    // The end of a process can only be watched from outside it, so the scenario runs in a child.
    const auto child = pos::test::startChild("worker-busy-at-exit");
    ASSERT_TRUE(child->waitForFinished(pos::test::hangLimitMs(30000)));
    // A crash during the clean-up would show here, even if the expected line had already been
    // printed.
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0);
    EXPECT_EQ(child->readAllStandardOutput().trimmed().toStdString(), "job ended first");
}

} // namespace
} // namespace pos::app
