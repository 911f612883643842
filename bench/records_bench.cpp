// What recording a sale costs: PosRecords::completeSale of a 10-line cart against the durable
// commit it cannot avoid (one transaction writing the clock's offline time and inserting the
// same rows with prepared statements), both through the database's worker, and each against
// one fsync'd commit of a single value measured in the same run.
#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_app/pos/ulid.h"
#include "pos_core/json.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/seed_pull.h"
#include "tests/support/seeded_till.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using pos::Json;
using pos::app::AppDatabase;
using pos::app::SqliteConnection;
using pos::core::Decimal;
using pos::test::awaitTask;
namespace t = pos::test;
namespace till = pos::test::till;

// A seeded till with a receipt block that does not run out. Its clocks stand still, so the
// till never goes over its offline limit.
struct Till {
    pos::test::DatabaseFolder folder;
    std::unique_ptr<AppDatabase> db = folder.open();
    pos::test::FakeClocks clocks;
    pos::app::TrustedClock clock{*db, clocks.wall(), clocks.stopwatch()};
    pos::app::PharmacyGuard guard{*db, clock};
    pos::app::PosRecords records{*db, clock, guard};
    pos::app::Shift shift = seed();

    pos::app::Shift seed()
    {
        return awaitTask(db->transaction([this](pos::app::Transaction& tx) {
            t::seedTill(tx, 100'000'000);
            clock.anchor(tx, till::serverMs);
            t::openSeededShift(tx, till::serverMs / 1000);
            return pos::app::select(tx.connection(), db->shifts()).getSingle();
        }));
    }
};

using Clock = std::chrono::steady_clock;

double millisecondsOf(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

template <class Step>
double msOf(Step step)
{
    const auto start = Clock::now();
    step();
    return millisecondsOf(Clock::now() - start);
}

double median(std::vector<double> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One commit of one device value: its own transaction and fsync.
void commitOneValue(Till& till, int i)
{
    awaitTask(till.db->transaction([i](SqliteConnection& c) {
        pos::app::DeviceValueAccess::setJson(c, "bench.one_commit", Json{{"i", i}});
    }));
}

// The 10-line cart paid in cash through the records writer.
struct RecordedSale {
    Till& till;
    pos::core::Cart cart = t::tenLineCart();
    std::int64_t total = cart.price(Decimal::parse("100")).total;

    void operator()()
    {
        awaitTask(till.records.completeSale({.cart = cart,
                                             .maxDiscountPercent = Decimal::parse("100"),
                                             .payments = {{"cash", total}},
                                             .shift = till.shift,
                                             .staffId = till::managerId}));
    }
};

// The same durable work written directly: the offline-time write, the sale, its lines, stock,
// number, payment and outbox record in one transaction, every statement prepared once per
// transaction with bound values.
struct DirectSale {
    Till& till;
    pos::core::Cart cart = t::tenLineCart();
    pos::core::PricedCart priced = cart.price(Decimal::parse("100"));
    pos::core::SettledPayments settled{{{"cash", priced.total, priced.total}}, 0};
    std::optional<pos::core::Discount> noDiscount{};
    std::string payload = pos::app::SaleCompletedEvent{pos::app::newUlid(),
                                                       till::shiftId,
                                                       "R1-000001",
                                                       {cart.items, priced, noDiscount},
                                                       settled,
                                                       std::nullopt}
                              .payload()
                              .dump();

    void operator()()
    {
        const std::string saleId = pos::app::newUlid();
        const std::string receipt = "D-" + saleId;
        awaitTask(till.db->transaction([&](SqliteConnection& c) {
            pos::app::DeviceValueAccess::setJson(c, pos::app::DeviceKeys::offlineClock,
                                                 Json{{"elapsed_ms", 0}, {"wall_ms", 0}});
            auto numbering =
                c.prepare("UPDATE number_blocks SET next_value = next_value + 1 WHERE id = ?");
            numbering.bind(1, till::receiptBlockId).step();
            auto sale = c.prepare(
                "INSERT INTO sales (id, number, shift_id, staff_id, approver_id, occurred_at, "
                "device_time, cart_discount_type, cart_discount_value, subtotal, discount_total, "
                "tax_total, total, tendered, change_given, quotation_id) "
                "VALUES (?, ?, ?, ?, NULL, ?, ?, NULL, NULL, ?, ?, ?, ?, ?, 0, NULL)");
            sale.bind(1, saleId)
                .bind(2, receipt)
                .bind(3, till::shiftId)
                .bind(4, till::managerId)
                .bind(5, till::serverMs / 1000)
                .bind(6, till::serverMs / 1000)
                .bind(7, priced.subtotal)
                .bind(8, priced.discountTotal)
                .bind(9, priced.taxTotal)
                .bind(10, priced.total)
                .bind(11, priced.total)
                .step();
            auto line = c.prepare(
                "INSERT INTO sale_lines (sale_id, line_no, variant_id, pack_size_id, name, "
                "quantity, base_quantity, unit_price, line_discount_type, line_discount_value, "
                "tax_id, tax_rate, tax_inclusive, line_gross, line_discount_amount, "
                "cart_discount_amount, tax_amount, line_total) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, NULL, ?, ?, ?, ?, 0, 0, ?, ?)");
            auto stock = c.prepare("UPDATE stock_levels SET quantity = ? WHERE variant_id = ?");
            for (std::size_t i = 0; i < cart.items.size(); ++i) {
                const auto& item = cart.items[i];
                const auto& pricedLine = priced.lines[i];
                line.bind(1, saleId).bind(2, static_cast<std::int64_t>(i + 1));
                line.bind(3, item.variantId());
                if (item.packSizeId())
                    line.bind(4, *item.packSizeId());
                else
                    line.bindNull(4);
                line.bind(5, item.productName())
                    .bind(6, item.quantity().toString())
                    .bind(7, pricedLine.baseQuantity.toString())
                    .bind(8, item.unitPrice());
                if (item.taxId())
                    line.bind(9, *item.taxId());
                else
                    line.bindNull(9);
                line.bind(10, item.taxRate().toString())
                    .bind(11, std::int64_t{item.taxInclusive()})
                    .bind(12, pricedLine.lineGross)
                    .bind(13, pricedLine.taxAmount)
                    .bind(14, pricedLine.lineTotal)
                    .step();
                line.reset();
                stock.bind(1, "10.000").bind(2, item.variantId()).step();
                stock.reset();
            }
            auto payment = c.prepare("INSERT INTO sale_payments (sale_id, position, method, "
                                     "amount, tendered) VALUES (?, 0, 'cash', ?, ?)");
            payment.bind(1, saleId).bind(2, priced.total).bind(3, priced.total).step();
            auto outbox =
                c.prepare("INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                          "device_time, staff_id, approver_id, payload) "
                          "VALUES (?, 'sale.completed', ?, ?, ?, ?, ?, NULL, ?)");
            outbox.bind(1, pos::app::newUlid())
                .bind(2, till::activationId)
                .bind(3, till::epoch)
                .bind(4, till::serverMs / 1000)
                .bind(5, till::serverMs / 1000)
                .bind(6, till::managerId)
                .bind(7, payload)
                .step();
        }));
    }
};

void completeSale(benchmark::State& state)
{
    Till till;
    RecordedSale sale{till};
    std::int64_t commits = 0;
    const auto counting = till.db->onTablesChanged([&commits](const auto&) { ++commits; });
    for (auto _ : state)
        sale();
    state.counters["commits_per_sale"] =
        static_cast<double>(commits) / static_cast<double>(state.iterations());
}

void sameRowsDirectly(benchmark::State& state)
{
    Till till;
    DirectSale direct{till};
    for (auto _ : state)
        direct();
}

// The sale, the same rows written directly and one commit of a single value in turn, so all
// three meet the same disk and load: the figure is the sale's time; beside it the medians of
// the three and the sale's ratio to the direct writes and to one commit.
void saleAgainstDirect(benchmark::State& state)
{
    Till till;
    RecordedSale sale{till};
    DirectSale direct{till};
    std::vector<double> sales, directs, commits;
    int i = 0;
    for (auto _ : state) {
        sales.push_back(msOf(sale));
        state.SetIterationTime(sales.back() / 1000);
        directs.push_back(msOf(direct));
        commits.push_back(msOf([&] { commitOneValue(till, i++); }));
    }
    const double saleMs = median(sales), directMs = median(directs), commitMs = median(commits);
    state.counters["sale_ms"] = saleMs;
    state.counters["direct_ms"] = directMs;
    state.counters["one_commit_ms"] = commitMs;
    state.counters["x_direct"] = saleMs / directMs;
    state.counters["x_commit"] = saleMs / commitMs;
}

BENCHMARK(completeSale)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sameRowsDirectly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(saleAgainstDirect)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

namespace {

// One awaited worker job that does nothing: what each of the sale's awaited jobs costs before
// its SQL.
void emptyJob(benchmark::State& state)
{
    Till till;
    for (auto _ : state)
        awaitTask(till.db->run([](SqliteConnection&) {}));
}
BENCHMARK(emptyJob)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
