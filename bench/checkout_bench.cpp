// Paying a sale until its receipt shows: a press on "Complete" in the checkout of a 10-line cart
// (cash, no discounts, so no approval), the sale recorded by the real records writer on the
// seeded till, the cart emptied, the sync asked for, and the receipt loaded and painted with its
// number. Automatic printing is off and no printer is set up. The data lives where TMPDIR points:
// run it once with TMPDIR=/dev/shm (no fsync cost) and once on disk.
#include "bench/bench_till.h"
#include "pos_app/screens/sell/cart_roads.h"
#include "pos_app/state/cart_notifier.h"
#include "tests/support/seeded_till.h"

#include <QApplication>
#include <QDialog>
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace pos;
namespace t = pos::test;

void BM_PayUntilTheReceiptShows(benchmark::State& state)
{
    pos::bench::BenchTill till;
    const core::Cart cart = t::tenLineCart();
    const core::Decimal limit = core::Decimal::parse("5");
    for (auto _ : state) {
        till.providers.notifier(app::cartProvider).setState(cart);
        auto road = app::payRoad(till.window.get(), till.providers, cart.price(limit), limit);
        QWidget* complete = till.await("checkout-complete");

        const auto start = std::chrono::steady_clock::now();
        till.click(complete);
        QWidget* total = till.await("receipt-total");
        benchmark::DoNotOptimize(total->window()->grab());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());

        till.click(till.await("receipt-new-sale"));
        t::awaitTask(std::move(road));
        if (!till.providers.read(app::cartProvider).items.empty())
            throw std::runtime_error("the paid cart was not emptied");
    }
}
BENCHMARK(BM_PayUntilTheReceiptShows)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
