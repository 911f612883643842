// A back-office list of many rows until it shows: the products, customers and journals screens
// opened on the real services against the fake business server, whose one held answer carries
// every row; timed from the answer's release until the window is painted with the list, with the
// event loop's longest stall meanwhile (how long the window could not answer). Beside them the
// rows' own share (the kit's row list filled and painted, no request), and a product whose name
// is a very long server text. A small seed (the smoke test) runs a tenth of every size.
#include "bench/run_benchmarks.h"
#include "bench/seed_size.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/customers/customers_screen.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/back_office/products/products_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/module_fixture.h"

#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pos;
namespace t = pos::test;
using pos::Json;
using Clock = std::chrono::steady_clock;

// Made outside a test run: the screens' fixture with a wide window.
class ListBench : public t::ModuleTest {
public:
    using ModuleTest::open;
    using ModuleTest::providers;
    using ModuleTest::server;
    using ModuleTest::TearDown;
    using ModuleTest::waitFor;
    using ModuleTest::window;

    ListBench() { window.window().resize(1280, 720); }
    void TestBody() override {}
    // Takes every view away, the page stack with them.
    void clearViews()
    {
        clearWindow();
        stack = nullptr;
    }
};

ListBench& bench()
{
    static ListBench* made = [] {
        auto* fixture = new ListBench;
        t::atBenchmarksEnd([fixture] {
            fixture->TearDown();
            delete fixture;
        });
        return fixture;
    }();
    return *made;
}

// The longest gap between the turns of the event loop while it is watched: a zero timer fires at
// every turn, so a gap is a stretch of work the window could not answer in.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_last = Clock::now();
        m_timer.start();
    }
    double longestMs()
    {
        m_longest = std::max(m_longest, Clock::now() - m_last);
        return std::chrono::duration<double, std::milli>(m_longest).count();
    }

private:
    QTimer m_timer;
    Clock::time_point m_last;
    Clock::duration m_longest{};
};

Json productJson(int i, const std::string& name)
{
    const std::string id = "p" + std::to_string(i);
    Json variant = {{"id", "var-" + id},
                    {"name", nullptr},
                    {"sku", "SKU-" + std::to_string(10000 + i)},
                    {"price", 100 + (i * 37) % 5000},
                    {"barcodes", Json::array({{{"code", std::to_string(5000000 + i)}}})},
                    {"pack_sizes", Json::array()},
                    {"stock", Json::array()}};
    return {{"id", id}, {"name", name}, {"is_active", i % 11 != 0}, {"variants", {variant}}};
}

std::string productName(int i)
{
    static const char* const stems[] = {"Ibuprofen",  "Paracetamol", "Amoxicillin",
                                        "Cetirizine", "Omeprazole",  "Loratadine"};
    static const char* const forms[] = {"200 mg tablets", "500 mg capsules", "oral suspension",
                                        "syrup 100 ml"};
    return std::string(stems[i % 6]) + " " + forms[i % 4] + " " + std::to_string(i);
}

Json customerJson(int i)
{
    return {{"id", "c" + std::to_string(i)},
            {"name", "Customer " + std::to_string(i)},
            {"phone", "555-" + std::to_string(10000 + i)},
            {"email", "customer" + std::to_string(i) + "@corner.test"},
            {"customer_group_id", nullptr},
            {"balance", (i * 113) % 20000 - 5000}};
}

Json journalJson(int i)
{
    const std::string number = std::to_string(i + 1);
    const Json line = {{"account_id", "acc-bank"},
                       {"account", "1010 Current account"},
                       {"description", nullptr},
                       {"debit", 5000},
                       {"credit", 0}};
    Json other = line;
    other["account_id"] = "acc-sales";
    other["account"] = "4000 Sales";
    other["debit"] = 0;
    other["credit"] = 5000;
    return {{"id", "je-" + number},
            {"number", "JE-" + number},
            {"memo", "Takings " + number},
            {"entry_date", "2026-03-01"},
            {"total", 5000},
            {"reversed_by_id", nullptr},
            {"reversal_of_id", nullptr},
            {"lines", Json::array({line, other})}};
}

// The benchmark's size, a tenth of it for a small seed.
int sizeOf(const benchmark::State& state)
{
    return pos::bench::seeded(static_cast<int>(state.range(0)));
}

Json listAnswer(Json rows)
{
    return {{"data", std::move(rows)},
            {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", 0}}}};
}

struct ListScreen {
    QString path;     // the request the screen loads its list with
    QString listName; // the list whose rows are counted
    std::function<Json(int)> row;
    std::function<QWidget*(app::Providers&)> make;
};

const ListScreen& products()
{
    static const ListScreen screen{
        QStringLiteral("products"), QStringLiteral("products-list"),
        [](int i) { return productJson(i, productName(i)); },
        [](app::Providers& p) -> QWidget* { return new app::ProductsScreen(p); }};
    return screen;
}

const ListScreen& customers()
{
    static const ListScreen screen{
        QStringLiteral("customers"), QStringLiteral("customers"), customerJson,
        [](app::Providers& p) -> QWidget* { return new app::CustomersScreen(p); }};
    return screen;
}

const ListScreen& journals()
{
    static const ListScreen screen{
        QStringLiteral("accounting/journals"), QStringLiteral("journals"), journalJson,
        [](app::Providers& p) -> QWidget* { return new app::JournalsScreen(p, true); }};
    return screen;
}

// The rows the list holds once it makes none at later turns: a list makes its rows in slices, a
// long one those in sight; a kit list tells how many. The list
// is looked for until it is there, then kept: a search of the window at every turn of the event
// loop walks every widget made, five or more a row, and timed itself more than the rows.
class ShownRows {
public:
    ShownRows(QWidget& window, const ListScreen& screen) : m_window(window), m_screen(screen) {}

    int count()
    {
        if (!m_list || !m_list->isVisibleTo(&m_window))
            m_list = shownList();
        if (auto* rows = qobject_cast<app::RowList*>(m_list.data()))
            return rows->filling() ? 0 : static_cast<int>(rows->rowCount());
        if (auto* entries = qobject_cast<app::JournalList*>(m_list.data()))
            return entries->filling() ? 0 : static_cast<int>(entries->entryCount());
        return 0;
    }

private:
    QWidget* shownList() const
    {
        for (QWidget* list : m_window.findChildren<QWidget*>(m_screen.listName))
            if (list->isVisibleTo(&m_window))
                return list;
        return nullptr;
    }

    QWidget& m_window;
    const ListScreen& m_screen;
    QPointer<QWidget> m_list;
};

// Opens the screen with its answer held, then times the release until the list is painted.
void timeListShown(benchmark::State& state, const ListScreen& screen, const Json& rows)
{
    ListBench& fixture = bench();
    const int count = static_cast<int>(rows.size());
    const t::FakeAnswer answer = t::FakeAnswer::json(200, listAnswer(rows));
    double stall = 0;
    for (auto _ : state) {
        t::FakeAnswer held = answer;
        fixture.server.fault(held.held(), screen.path, 1);
        const qsizetype asked = fixture.server.requestsTo(screen.path).size();
        fixture.open(screen.make(fixture.providers));
        if (!fixture.waitFor([&] { return fixture.server.requestsTo(screen.path).size() > asked; }))
            throw std::runtime_error("the screen never asked for its list");
        StallWatch watch;
        const auto start = Clock::now();
        fixture.server.releaseHeld();
        QWidget& window = fixture.window.window();
        ShownRows shown(window, screen);
        if (!fixture.waitFor([&] { return shown.count() == count; }))
            throw std::runtime_error("the list never showed its rows");
        benchmark::DoNotOptimize(window.grab());
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["rows"] = count;
    state.counters["longest_stall_ms"] = stall;
}

Json rowsOf(const ListScreen& screen, int count)
{
    Json rows = Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back(screen.row(i));
    return rows;
}

void BM_ProductsListShown(benchmark::State& state)
{
    timeListShown(state, products(), rowsOf(products(), sizeOf(state)));
}

void BM_CustomersListShown(benchmark::State& state)
{
    timeListShown(state, customers(), rowsOf(customers(), sizeOf(state)));
}

void BM_JournalsListShown(benchmark::State& state)
{
    timeListShown(state, journals(), rowsOf(journals(), sizeOf(state)));
}

// The rows' own share: the kit's list filled with product-like rows in a scrolled page of the
// window, laid out and painted, with no request and no answer to read.
void BM_RowListFilled(benchmark::State& state)
{
    ListBench& fixture = bench();
    const int count = sizeOf(state);
    std::vector<app::RowEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back(
            {.key = QStringLiteral("row-%1").arg(i),
             .title = QString::fromStdString(productName(i)),
             .subtitle = {QStringLiteral("SKU-%1").arg(10000 + i),
                          i % 11 == 0 ? QStringLiteral("Inactive") : QString()},
             .trailing = QStringLiteral("%1.%2").arg(1 + i % 50).arg(i % 100, 2, 10, QChar(u'0')),
             .onTap = [] {}});
    for (auto _ : state) {
        fixture.clearViews();
        auto* list = new app::RowList(QStringLiteral("bench-rows"));
        fixture.window.hold(app::scrolledBody(list, app::unpadded()));
        QWidget& window = fixture.window.window();
        benchmark::DoNotOptimize(window.grab());
        StallWatch watch;
        const auto start = Clock::now();
        list->setRows(entries, QString());
        fixture.waitFor([&] { return !list->filling(); });
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
        state.counters["longest_stall_ms"] = watch.longestMs();
    }
    state.counters["rows"] = count;
}

// One product whose name is a server text of `state.range(0)` KiB, among 20 ordinary ones.
void BM_ProductWithLongName(benchmark::State& state)
{
    std::string name;
    const std::size_t bytes = static_cast<std::size_t>(sizeOf(state)) * 1024;
    while (name.size() < bytes)
        name += "Ibuprofen tablets 200 mg with a very long description ";
    name.resize(bytes);
    Json rows = Json::array();
    for (int i = 0; i < 20; ++i)
        rows.push_back(productJson(i, i == 3 ? name : productName(i)));
    timeListShown(state, products(), rows);
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int rows : {100, 1'000, 10'000})
        b->Arg(rows);
}

void textSizes(benchmark::internal::Benchmark* b)
{
    for (int kib : {16, 64, 256, 1'024})
        b->Arg(kib);
}

BENCHMARK(BM_ProductsListShown)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomersListShown)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalsListShown)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowListFilled)->Apply(sizes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductWithLongName)->Apply(textSizes)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
