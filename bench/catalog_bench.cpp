// The till searches its catalogue on every keystroke and every scan. Catalog::items and its
// planned statements against the listing's plainest statement, over 100,000 variants with
// pharmacy-like names.
#include "bench/catalog_seed.h"
#include "pos_app/data/database.h"
#include "pos_app/data/database_worker.h"
#include "pos_app/data/schema.h"
#include "pos_app/pos/catalog.h"
#include "pos_app/pos/catalog_query.h"
#include "tests/support/database_fixture.h"

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlcipher/sqlite3.h>

#include <QEventLoop>
#include <QThread>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

namespace {

using pos::app::AppDatabase;
using pos::app::Catalog;
using pos::app::SqliteConnection;
using Category = std::optional<std::string>;
using pos::bench::barcodeOf;

// One seeded database for every benchmark, with a second raw connection to the same file.
struct Fixture {
    pos::test::DatabaseFolder folder;
    std::unique_ptr<AppDatabase> db = folder.open();
    std::unique_ptr<SqliteConnection> direct;
    std::int64_t appCacheSetting = 0; // the app's own PRAGMA cache_size, given to both
    double seedMs = 0;                // the catalogue written in one transaction, triggers and all

    Fixture()
    {
        const auto start = std::chrono::steady_clock::now();
        pos::bench::seedLargeCatalog(*db);
        seedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        direct = std::make_unique<SqliteConnection>(pos::test::openRaw(folder.file()));
        appCacheSetting = pos::test::awaitTask(
            db->run([](SqliteConnection& c) { return c.firstInt64("PRAGMA cache_size"); }));
        direct->exec("PRAGMA cache_size = " + std::to_string(appCacheSetting));
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

pos::app::Statement prepared(SqliteConnection& connection, const pos::app::CatalogStatement& query)
{
    auto statement = connection.prepare(query.sql);
    for (std::size_t i = 0; i < query.args.size(); ++i)
        statement.bindValue(static_cast<int>(i + 1), query.args[i]);
    return statement;
}

std::size_t stepAll(pos::app::Statement& statement)
{
    std::size_t rows = 0;
    while (statement.step()) {
        for (int column = 0; column < statement.columnCount(); ++column)
            benchmark::DoNotOptimize(statement.value(column));
        ++rows;
    }
    return rows;
}

// Every match, not only the 200 listed.
std::int64_t totalMatches(const std::string& search, const Category& category)
{
    auto query = pos::app::catalogItemsStatement(search, category);
    query.sql = "SELECT COUNT(*) FROM (" + query.sql.substr(0, query.sql.find(" ORDER BY")) + ")";
    auto statement = prepared(*fixture().direct, query);
    statement.step();
    return statement.int64(0);
}

// Both connections keep this many pages (or KiB, when negative) of decrypted pages.
void useCache(std::int64_t setting)
{
    const std::string pragma = "PRAGMA cache_size = " + std::to_string(setting);
    fixture().direct->exec(pragma);
    pos::test::awaitTask(
        fixture().db->run([&pragma](SqliteConnection& connection) { connection.exec(pragma); }));
}

double cacheUsedMiB(SqliteConnection& connection)
{
    int used = 0, highwater = 0;
    sqlite3_db_status(connection.handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highwater, 0);
    return used / 1048576.0;
}

void count(benchmark::State& state, std::size_t listed, const std::string& search,
           const Category& category)
{
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["matches"] = static_cast<double>(totalMatches(search, category));
}

// The listing's plainest statement, the one the planned listing must equal, stepped on a
// connection of its own.
void plainStatement(benchmark::State& state, const std::string& search, const Category& category)
{
    auto& connection = *fixture().direct;
    const auto query = pos::app::catalogItemsStatement(search, category);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto statement = prepared(connection, query);
        rows = stepAll(statement);
    }
    count(state, rows, search, category);
}

// The planned listing on the same connection: the plan's probe, then its statement.
void plannedStatement(benchmark::State& state, const std::string& search, const Category& category)
{
    auto& connection = *fixture().direct;
    std::size_t rows = 0;
    for (auto _ : state) {
        auto statement =
            prepared(connection, pos::app::chosenItemsStatement(connection, search, category));
        rows = stepAll(statement);
    }
    count(state, rows, search, category);
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wallMs()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The planned listing on the database's own connection, stepped on its worker: the statement
// without turning its rows into items. Beside it, as means: the job's time on the worker from
// its start to its end, the worker's CPU time in it, and what is left of the figure (the hop
// there and back).
void workerStatement(benchmark::State& state, const std::string& search, const Category& category)
{
    std::size_t rows = 0;
    double jobMs = 0, jobCpuMs = 0, totalMs = 0;
    for (auto _ : state) {
        const double start = wallMs();
        rows = pos::test::awaitTask(fixture().db->run([&](SqliteConnection& connection) {
            const double jobStart = wallMs(), cpuStart = threadCpuMs();
            auto statement =
                prepared(connection, pos::app::chosenItemsStatement(connection, search, category));
            const std::size_t stepped = stepAll(statement);
            jobCpuMs += threadCpuMs() - cpuStart;
            jobMs += wallMs() - jobStart;
            return stepped;
        }));
        totalMs += wallMs() - start;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["jobMs"] = jobMs / iterations;
    state.counters["jobCpuMs"] = jobCpuMs / iterations;
    state.counters["hopMs"] = (totalMs - jobMs) / iterations;
    count(state, rows, search, category);
}

// What the sell screen waits for: Catalog::items on the database's worker.
void catalogItems(benchmark::State& state, const std::string& search, const Category& category)
{
    Catalog catalog(*fixture().db);
    std::size_t rows = 0;
    for (auto _ : state)
        rows = pos::test::awaitTask(catalog.items(search, category)).size();
    count(state, rows, search, category);
}

// Catalog::items taken apart: its worker-side read (catalogItemsOn) awaited as Catalog::items
// awaits it, with the time from the caller's submission until the worker starts the job
// (queuedMs), the job itself (jobMs: the plan, the statement and the items made of its rows),
// from its end until the caller resumes with the items (backMs), and the rest of the iteration
// (afterMs: the items freed, the bench's event loop left).
void catalogItemsTakenApart(benchmark::State& state, const std::string& search,
                            const Category& category)
{
    double queued = 0, job = 0, back = 0, after = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        double submitted = 0, started = 0, ended = 0, resumed = 0;
        auto read = [&]() -> QCoro::Task<std::size_t> {
            submitted = wallMs();
            const auto items = co_await fixture().db->run([&](SqliteConnection& connection) {
                started = wallMs();
                auto made = pos::app::catalogItemsOn(connection, search, category);
                ended = wallMs();
                return made;
            });
            resumed = wallMs();
            co_return items.size();
        };
        rows = pos::test::awaitTask(read());
        const double done = wallMs();
        queued += started - submitted;
        job += ended - started;
        back += resumed - ended;
        after += done - resumed;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["queuedMs"] = queued / iterations;
    state.counters["jobMs"] = job / iterations;
    state.counters["backMs"] = back / iterations;
    state.counters["afterMs"] = after / iterations;
    count(state, rows, search, category);
}

// Catalog::items the first time after a write: one or two characters probe the search index
// again after a write to a table the probe reads (a variant's price: its search row is written
// again), and keep their probe through a sale's (a stock row).
void catalogItemsAfterAWrite(benchmark::State& state, const std::string& search,
                             const std::string& write)
{
    Catalog catalog(*fixture().db);
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pos::test::awaitTask(
            fixture().db->run([&write](SqliteConnection& connection) { connection.exec(write); }));
        state.ResumeTiming();
        rows = pos::test::awaitTask(catalog.items(search)).size();
    }
    count(state, rows, search, std::nullopt);
}

const std::string saleWrite = "UPDATE stock_levels SET quantity = quantity WHERE variant_id = '" +
    pos::bench::variantId(7, 1) + "'";
const std::string catalogueWrite =
    "UPDATE variants SET price = price WHERE id = '" + pos::bench::variantId(7, 1) + "'";

// What the catalogue costs to write and to keep: the seed's time and the file's size (MiB).
void catalogWritten(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture().seedMs);
    state.counters["seedMs"] = fixture().seedMs;
    state.counters["fileMiB"] =
        static_cast<double>(fixture().direct->firstInt64("PRAGMA page_count") *
                            fixture().direct->firstInt64("PRAGMA page_size")) /
        1048576.0;
}

// The hop alone: an empty job on the database's worker, and back.
void emptyJob(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            pos::test::awaitTask(fixture().db->run([](SqliteConnection&) { return 0; })));
}

// A thread that waits for its jobs in a Qt event loop, as a QThread does, where the database's
// worker waits on a condition variable: the two ways a job can wake its thread, compared.
class EventLoopThread {
public:
    EventLoopThread()
    {
        m_receiver.moveToThread(&m_thread);
        m_thread.start();
    }
    ~EventLoopThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    void post(std::function<void()> job)
    {
        QMetaObject::invokeMethod(&m_receiver, std::move(job), Qt::QueuedConnection);
    }

private:
    QThread m_thread;
    QObject m_receiver;
};

// One empty job on `worker`, answered on this thread as the database answers (a queued call to an
// object of this thread), after this thread has slept the argument's microseconds, so both threads'
// cores may have gone idle: the time until the job starts (queuedMs) and from then until this
// thread runs the answer (backMs); the figure is their sum.
template <class Worker>
void hopAfterIdle(benchmark::State& state, Worker& worker)
{
    double queued = 0, back = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
        QEventLoop loop;
        double submitted = wallMs(), started = 0, answered = 0;
        worker.post([&] {
            started = wallMs();
            QMetaObject::invokeMethod(
                &loop,
                [&] {
                    answered = wallMs();
                    loop.quit();
                },
                Qt::QueuedConnection);
        });
        loop.exec();
        queued += started - submitted;
        back += answered - started;
        state.SetIterationTime((answered - submitted) / 1e3);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["queuedMs"] = queued / iterations;
    state.counters["backMs"] = back / iterations;
}

void hopToConditionVariable(benchmark::State& state)
{
    pos::app::DatabaseWorker worker;
    hopAfterIdle(state, worker);
}

void hopToEventLoop(benchmark::State& state)
{
    EventLoopThread worker;
    hopAfterIdle(state, worker);
}

// A sale's stock writes on the large catalogue: ten lines' stock levels set in one transaction,
// the figure per line (the updates alone; their commit, fsync'd, beside it as commitMs), with the
// listing's stock index (1) and without it (0: dropped on the bench's own connection for the run
// and made again after).
void stockWritesPerLine(benchmark::State& state)
{
    constexpr int lines = 10;
    auto& connection = *fixture().direct;
    const std::string stockIndex = "stock_levels_quantity";
    if (state.range(0) == 0)
        connection.exec("DROP INDEX " + stockIndex);
    double commitMs = 0;
    // Counted across runs, so each write changes its row: SQLite skips a row written again
    // unchanged.
    static int sale = 0;
    {
        auto update =
            connection.prepare("UPDATE stock_levels SET quantity = ? WHERE variant_id = ?");
        for (auto _ : state) {
            connection.exec("BEGIN IMMEDIATE");
            const double start = wallMs();
            for (int line = 0; line < lines; ++line) {
                const int product = (sale * lines + line) * 7919 % pos::bench::productCount();
                update.bind(1, std::to_string(sale % 90 + 10) + ".000")
                    .bind(2, pos::bench::variantId(product, line % pos::bench::variantsPerProduct))
                    .step();
                update.reset();
            }
            const double updated = wallMs();
            connection.exec("COMMIT");
            commitMs += wallMs() - updated;
            state.SetIterationTime((updated - start) / 1e3 / lines);
            ++sale;
        }
    }
    state.counters["commitMs"] = commitMs / static_cast<double>(state.iterations());
    if (state.range(0) == 0)
        for (const auto& statement : pos::app::listingIndexStatements())
            if (statement.find(stockIndex) != std::string::npos)
                connection.exec(statement);
}

// Catalog::items with the cache of the argument (MiB), cold at first: what memory buys.
void catalogItemsWithCache(benchmark::State& state, const std::string& search)
{
    useCache(-state.range(0) * 1024);
    catalogItems(state, search, std::nullopt);
    state.counters["cacheUsedMiB"] = pos::test::awaitTask(fixture().db->run(cacheUsedMiB));
    useCache(fixture().appCacheSetting);
}

void catalogByBarcode(benchmark::State& state)
{
    Catalog catalog(*fixture().db);
    const std::string code = barcodeOf(pos::bench::sampleProduct(), 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(pos::test::awaitTask(catalog.byBarcode(code)));
}

const Category any;
const Category syrups = "Syrup";

// Every shape: no text, one and two characters (the LIKE form; "j", "аб" and "qx" are in no
// name, so the plain statement reads every row), three characters, a common stem, a brand with its
// blank, an exact barcode, and a category with and without text.
#define CATALOG_QUERY(name, search, category)                                                      \
    BENCHMARK_CAPTURE(plainStatement, name, search, category)                                      \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime();                                                                           \
    BENCHMARK_CAPTURE(plannedStatement, name, search, category)                                    \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime();                                                                           \
    BENCHMARK_CAPTURE(workerStatement, name, search, category)                                     \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime();                                                                           \
    BENCHMARK_CAPTURE(catalogItems, name, search, category)                                        \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime();                                                                           \
    BENCHMARK_CAPTURE(catalogItemsTakenApart, name, search, category)                              \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()

CATALOG_QUERY(empty, std::string(), any);
CATALOG_QUERY(one_char, std::string("a"), any);
CATALOG_QUERY(one_char_in_no_name, std::string("j"), any);
CATALOG_QUERY(two_cyrillic_chars, std::string("аб"), any);
CATALOG_QUERY(two_chars, std::string("ib"), any);
CATALOG_QUERY(two_chars_in_no_name, std::string("qx"), any);
CATALOG_QUERY(three_chars, std::string("ibu"), any);
CATALOG_QUERY(common_stem, std::string("Tablet"), any);
CATALOG_QUERY(six_chars, std::string("Zenmi "), any);
CATALOG_QUERY(barcode, barcodeOf(pos::bench::sampleProduct(), 2), any);
CATALOG_QUERY(category, std::string(), syrups);
CATALOG_QUERY(category_three_chars, std::string("ibu"), syrups);

BENCHMARK_CAPTURE(catalogItemsWithCache, common_stem, std::string("Tablet"))
    ->Arg(2)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(catalogItemsWithCache, two_chars_in_no_name, std::string("qx"))
    ->Arg(2)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(catalogByBarcode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(catalogItemsAfterAWrite, one_char_after_sale, std::string("a"), saleWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(catalogItemsAfterAWrite, one_char_after_catalogue, std::string("a"),
                  catalogueWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(catalogItemsAfterAWrite, two_chars_after_sale, std::string("ib"), saleWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(catalogItemsAfterAWrite, two_chars_after_catalogue, std::string("ib"),
                  catalogueWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(emptyJob)->Unit(benchmark::kMillisecond)->UseRealTime();
// How long the caller sleeps before each hop (µs): not at all, and about a short and a long job;
// a fixed count, since the sleeps are not timed.
void idleTimes(benchmark::internal::Benchmark* hop)
{
    hop->Arg(0)->Arg(200)->Arg(1000)->Arg(5000)->Iterations(100);
    hop->Unit(benchmark::kMillisecond)->UseManualTime();
}
BENCHMARK(hopToConditionVariable)->Apply(idleTimes);
BENCHMARK(hopToEventLoop)->Apply(idleTimes);
BENCHMARK(catalogWritten)->Iterations(1);
// Last: it writes the catalogue's stock, which other connections then see as a change.
// A fixed count: the figure, per line, is small beside each sale's commit.
BENCHMARK(stockWritesPerLine)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace
