// A keystroke in the sales history's search: the store's newest matching sales read from 100,000
// of the till's own sales and 100,000 pulled from other registers, then the list built and
// painted. The read is checked once against the plain query it must agree with (every match of
// both sources, a pulled sale counted once, newest first, cut to 100).
#include "bench/seed_size.h"
#include "pos_app/data/database.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/screens/sales/sales_screen.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/branding.h"
#include "pos_app/theme/theme_scope.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seeded_till.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pos::app;
namespace t = pos::test;

std::string padded(int value)
{
    std::string digits = std::to_string(value);
    return std::string(digits.size() < 6 ? 6 - digits.size() : 0, '0') + digits;
}

// A tenth of it for a small seed.
const int perSource = pos::bench::seeded(100'000);
constexpr std::int64_t firstSecond = 1'700'000'000;

void seed(AppDatabase& db)
{
    t::awaitTask(db.transaction([](SqliteConnection& c) {
        t::seedTill(c);
        t::openSeededShift(c, firstSecond);
        auto local = c.prepare(
            "INSERT INTO sales (id, number, shift_id, staff_id, occurred_at, device_time, "
            "subtotal, discount_total, tax_total, total, change_given) "
            "VALUES (?, ?, ?, 'u-cashier', ?, ?, ?, 0, 0, ?, 0)");
        auto pulled =
            c.prepare("INSERT INTO store_sales (id, number, register_name, "
                      "occurred_at, total, voided, document) VALUES (?, ?, ?, ?, ?, ?, '{}')");
        for (int i = 0; i < perSource; ++i) {
            // Interleaved in time, each second taken once, so "newest first" has one answer.
            const std::int64_t ownAt = firstSecond + 2 * i;
            local.bind(1, "l" + std::to_string(i))
                .bind(2, "R1-" + padded(i))
                .bind(3, t::till::shiftId)
                .bind(4, ownAt)
                .bind(5, ownAt)
                .bind(6, 100 + i % 900)
                .bind(7, 100 + i % 900);
            local.step();
            local.reset();
            pulled.bind(1, "p" + std::to_string(i))
                .bind(2, "B" + std::to_string(i % 3) + "-" + padded(i))
                .bind(3, "Register " + std::to_string(i % 3))
                .bind(4, ownAt + 1)
                .bind(5, 250 + i % 700)
                .bind(6, i % 37 == 0 ? 1 : 0);
            pulled.step();
            pulled.reset();
        }
        for (int i = 0; i < perSource; i += 41)
            c.exec("INSERT INTO sale_voids VALUES ('v" + std::to_string(i) + "', 'l" +
                   std::to_string(i) + "', 'u-manager', 'x', " + std::to_string(firstSecond) + ")");
    }));
}

// Every match of both sources read whole, as the history is defined.
std::vector<std::string> plainQuery(SqliteConnection& c, const std::string& search)
{
    const std::string pattern = "%" + search + "%";
    auto statement =
        c.prepare("SELECT id FROM ("
                  " SELECT id, occurred_at FROM store_sales WHERE UPPER(number) LIKE ?1"
                  " UNION ALL"
                  " SELECT id, occurred_at FROM sales WHERE UPPER(number) LIKE ?1"
                  "  AND id NOT IN (SELECT id FROM store_sales WHERE UPPER(number) LIKE ?1)"
                  ") ORDER BY occurred_at DESC LIMIT 100");
    statement.bind(1, pattern);
    std::vector<std::string> ids;
    while (statement.step())
        ids.push_back(statement.text(0));
    return ids;
}

struct Fixture {
    t::DatabaseFolder folder;
    std::unique_ptr<AppDatabase> db = folder.open();
    StoreDocuments documents{*db};

    Fixture()
    {
        seed(*db);
        for (const char* search : {"", "R1-0999", "B2-", "NOTHING", "B1-099", "R1-00"}) {
            const auto listed = t::awaitTask(documents.recentSales(search));
            std::vector<std::string> ids;
            for (const SaleSummary& sale : listed)
                ids.push_back(sale.id);
            const auto expected =
                t::awaitTask(db->run([&](SqliteConnection& c) { return plainQuery(c, search); }));
            if (ids != expected) {
                std::fprintf(stderr, "recentSales(\"%s\") differs from the plain query\n", search);
                std::abort();
            }
        }
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// The read of one keystroke's search, on the database's worker as the live list runs it.
void BM_RecentSalesRead(benchmark::State& state, const char* search)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(t::awaitTask(f.documents.recentSales(search)));
}
BENCHMARK_CAPTURE(BM_RecentSalesRead, everything, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecentSalesRead, many, "B2-")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecentSalesRead, few, "R1-0999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecentSalesRead, none, "NOTHING")->Unit(benchmark::kMillisecond);
// 333 pulled sales match, fewer than the number index hands over: all of them are read.
BENCHMARK_CAPTURE(BM_RecentSalesRead, hundreds, "B1-099")->Unit(benchmark::kMillisecond);
// 10,000 local sales match, too many to be read through the index, and all of them are the
// oldest tenth: the walk newest first passes 90,000 sales before it meets one.
BENCHMARK_CAPTURE(BM_RecentSalesRead, manyButOld, "R1-00")->Unit(benchmark::kMillisecond);

// The screen's part: the typed text reaches the list, whose hundred rows are refilled and
// painted. `wholeWindow`: the figure ends with the whole window painted into an image, as it was
// first measured; otherwise once the window has repainted what changed, as its loop does after a
// keystroke (the posted layout requests and repaints, until nothing posted is left), with the
// whole window's paint reported beside it.
void searchKeystroke(benchmark::State& state, bool wholeWindow)
{
    Fixture& f = fixture();
    Providers providers;
    // The screen lists the empty search while it is built; then the keystrokes alternate.
    const std::vector<std::string> keys = {"b", "b2"};
    for (const std::string& key : {std::string(), keys[0], keys[1]}) {
        const auto listed = t::awaitTask(f.documents.recentSales(key));
        providers.overrideWith(
            recentSalesProvider(key),
            StreamProvider<std::vector<SaleSummary>>(
                [listed](Ref, StreamSink<std::vector<SaleSummary>> sink) -> QCoro::Task<> {
                    sink.add(listed);
                    co_return;
                }));
    }
    QWidget window;
    // Shown on the offscreen platform with a backing store of its own, which the repaint of
    // what changed is painted into.
    window.setAttribute(Qt::WA_DontShowOnScreen, wholeWindow);
    window.setLocale(QLocale(QStringLiteral("en")));
    applyTheme(AppTheme::light(brandingProvider()), window);
    auto* screen = new SalesScreen(providers, &window);
    (new QVBoxLayout(&window))->addWidget(screen);
    window.resize(1280, 720);
    window.show();
    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("sales-search"));
    QCoreApplication::processEvents();
    int i = 0;
    double paintAll = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        search->setText(QString::fromStdString(keys[static_cast<std::size_t>(i++ % 2)]));
        if (wholeWindow) {
            QCoreApplication::processEvents();
            benchmark::DoNotOptimize(window.grab());
        } else {
            for (int round = 0; round < 10; ++round)
                QCoreApplication::sendPostedEvents();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        if (!wholeWindow) {
            const auto before = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(window.grab());
            paintAll +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        }
    }
    if (!wholeWindow && i > 0)
        state.counters["paintAllMs"] = 1000 * paintAll / i;
}

void BM_SearchKeystrokePainted(benchmark::State& state)
{
    searchKeystroke(state, true);
}
BENCHMARK(BM_SearchKeystrokePainted)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SearchKeystrokeRepainted(benchmark::State& state)
{
    searchKeystroke(state, false);
}
BENCHMARK(BM_SearchKeystrokeRepainted)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
