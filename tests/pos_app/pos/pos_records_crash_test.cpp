// Sales survive a process killed at any moment: a child sells in a loop on one database file and
// reports each sale as soon as it is recorded; the parent kills it with SIGKILL at random
// moments and then checks every sale, number and stock level on the file.
#include "pos_app/data/query.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/trusted_clock.h"
#include "tests/support/cheap_key_derivation.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/hang_limit.h"
#include "tests/support/seed_pull.h"
#include "tests/support/child_process.h"
#include "tests/support/seeded_till.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <map>
#include <random>
#include <thread>

namespace pos::test {
namespace {

using app::AppDatabase;
using app::SqliteConnection;
using core::Decimal;
using test::awaitTask;
using test::FakeClocks;

constexpr const char* childMode = "sell-until-killed";
constexpr std::int64_t receiptBlockEnd = 1'000'000;
const Decimal stockAtStart[] = {Decimal::parse("100.000"), Decimal::parse("50.000")};
const char* const stockedVariants[] = {till::soap, till::rice};

// The device clock the till was seeded with; the children's clocks stand still at it, so the
// till never goes over its offline limit however long the test takes.
FakeClocks seededClocks()
{
    FakeClocks clocks;
    clocks.wallMs = till::serverMs;
    return clocks;
}

// A different small cart for each sale: loose and fractional quantities, a pack, a line
// without a stock level.
core::Cart cartNumber(int i)
{
    switch (i % 3) {
    case 0:
        return core::Cart{{soapLine("1")}};
    case 1:
        return core::Cart{{riceBagLine("2"), soapLine("0.5")}};
    default:
        return core::Cart{{carrierBagLine("1"), soapLine("3"), riceBagLine("1")}};
    }
}

int sellUntilKilled(const std::vector<std::string>& arguments)
{
    const CheapKeyDerivation cheapKey;
    AppDatabase database(arguments.at(0), test::configureWithTestKey);
    FakeClocks clocks = seededClocks();
    app::TrustedClock clock(database, clocks.wall(), clocks.stopwatch());
    app::PharmacyGuard guard(database, clock);
    app::PosRecords records(database, clock, guard);
    const app::Shift shift = awaitTask(database.run([&database](SqliteConnection& c) {
        return app::select(c, database.shifts()).getSingle();
    }));
    std::printf("open\n");
    std::fflush(stdout);
    for (int i = 0;; ++i) {
        core::Cart cart = cartNumber(i);
        const std::int64_t total = cart.price(Decimal::parse("100")).total;
        const auto sale =
            awaitTask(records.completeSale({.cart = std::move(cart),
                                            .maxDiscountPercent = Decimal::parse("100"),
                                            .payments = {{"cash", total}},
                                            .shift = shift,
                                            .staffId = till::managerId}));
        std::printf("%s\n", sale.saleId.c_str());
        std::fflush(stdout);
    }
}

const bool registered = registerChildMode(childMode, sellUntilKilled);

// Reads whole lines the child has written; keeps a partial line for later.
void takeLines(QProcess& child, QByteArray& pending, std::vector<std::string>& lines)
{
    pending += child.readAllStandardOutput();
    for (auto end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
        lines.push_back(pending.left(end).toStdString());
        pending.remove(0, end + 1);
    }
}

std::string receiptNumber(std::int64_t value)
{
    std::string digits = std::to_string(value);
    return till::receiptPrefix + std::string(6 - std::min<std::size_t>(6, digits.size()), '0') +
        digits;
}

// The kills are shared out over a few files, each with its own random moments, so that a slow
// (sanitized) build runs them side by side.
constexpr int killsPerFile = 50;

class RecordsDurability : public ::testing::TestWithParam<int> {};

TEST_P(RecordsDurability, SalesSurviveAProcessKilledAtRandomMoments)
{
    const CheapKeyDerivation cheapKey;
    test::DatabaseFolder folder;
    {
        auto database = folder.open();
        FakeClocks clocks = seededClocks();
        app::TrustedClock clock(*database, clocks.wall(), clocks.stopwatch());
        awaitTask(database->transaction([&clock](app::Transaction& tx) {
            seedTill(tx, receiptBlockEnd);
            clock.anchor(tx, till::serverMs);
            openSeededShift(tx, till::serverMs / 1000);
        }));
        awaitTask(database->close());
    }

    // The kill comes after the child has opened the till and reported 0 to 2 sales, a random
    // few milliseconds later: anywhere in the next sale, its commit included.
    std::mt19937 random(20260310 + GetParam());
    std::vector<std::string> reported;
    for (int run = 0; run < killsPerFile; ++run) {
        SCOPED_TRACE(run);
        const auto child = startChild(childMode, {QString::fromStdString(folder.file().string())});
        ASSERT_TRUE(child->waitForStarted(hangLimitMs(30000)));
        const std::size_t wanted = 1 + random() % 3;
        std::vector<std::string> lines;
        QByteArray pending;
        while (lines.size() < wanted && child->waitForReadyRead(hangLimitMs(30000)))
            takeLines(*child, pending, lines);
        ASSERT_GE(lines.size(), wanted) << "the child stopped selling";
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        child->kill();
        ASSERT_TRUE(child->waitForFinished(hangLimitMs(30000)));
        EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
        takeLines(*child, pending, lines);
        ASSERT_EQ(lines.front(), "open");
        reported.insert(reported.end(), lines.begin() + 1, lines.end());
    }

    auto database = folder.open();
    const auto check = awaitTask(database->run([&](SqliteConnection& c) {
        struct {
            std::string integrity;
            std::vector<std::string> missing;
            std::int64_t incomplete = 0;
            std::vector<std::string> numbers;
            std::int64_t nextValue = 0;
            std::map<std::string, Decimal> sold;
            std::map<std::string, std::string> stock;
        } found;
        found.integrity = c.firstText("PRAGMA integrity_check").value_or("");
        auto exists = c.prepare("SELECT count(*) FROM sales WHERE id = ?");
        for (const std::string& id : reported) {
            exists.bind(1, id);
            exists.step();
            if (exists.int64(0) != 1)
                found.missing.push_back(id);
            exists.reset();
        }
        found.incomplete =
            c.firstInt64("SELECT count(*) FROM sales s WHERE "
                         "NOT EXISTS (SELECT 1 FROM sale_lines WHERE sale_id = s.id) "
                         "OR NOT EXISTS (SELECT 1 FROM sale_payments WHERE sale_id = s.id) "
                         "OR (SELECT count(*) FROM outbox WHERE type = 'sale.completed' "
                         "    AND json_extract(payload, '$.sale_id') = s.id) <> 1");
        found.incomplete += c.firstInt64("SELECT count(*) FROM outbox WHERE json_extract(payload, "
                                         "'$.sale_id') NOT IN (SELECT id FROM sales)");
        auto numbers = c.prepare("SELECT number FROM sales ORDER BY number");
        while (numbers.step())
            found.numbers.push_back(numbers.text(0));
        found.nextValue = c.firstInt64("SELECT next_value FROM number_blocks");
        auto lines = c.prepare("SELECT variant_id, base_quantity FROM sale_lines");
        while (lines.step()) {
            auto [total, added] = found.sold.try_emplace(lines.text(0), Decimal::zero);
            total->second = total->second.add(Decimal::parse(lines.text(1)), 3);
        }
        auto stock = c.prepare("SELECT variant_id, quantity FROM stock_levels");
        while (stock.step())
            found.stock[stock.text(0)] = stock.text(1);
        return found;
    }));
    awaitTask(database->close());

    EXPECT_EQ(check.integrity, "ok");
    EXPECT_THAT(check.missing, ::testing::IsEmpty());
    EXPECT_EQ(check.incomplete, 0);
    // Numbers 1 to n, each once, and the block's next value right after them.
    ASSERT_GE(check.numbers.size(), reported.size());
    for (std::size_t i = 0; i < check.numbers.size(); ++i)
        ASSERT_EQ(check.numbers[i], receiptNumber(static_cast<std::int64_t>(i) + 1));
    EXPECT_EQ(check.nextValue, static_cast<std::int64_t>(check.numbers.size()) + 1);
    for (std::size_t v = 0; v < std::size(stockedVariants); ++v) {
        SCOPED_TRACE(stockedVariants[v]);
        EXPECT_EQ(check.stock.at(stockedVariants[v]),
                  stockAtStart[v].subtractAtScale3(check.sold.at(stockedVariants[v])).toString());
    }
}

INSTANTIATE_TEST_SUITE_P(FourFiles, RecordsDurability, ::testing::Range(0, 4));

} // namespace
} // namespace pos::test
