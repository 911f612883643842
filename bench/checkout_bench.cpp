// Paying a sale until its receipt shows: a press on "Complete" in the checkout of a 10-line cart
// (cash, no discounts, so no approval), the sale recorded by the real records writer on the
// seeded till, the cart emptied, the sync asked for, and the receipt loaded and painted with its
// number. Automatic printing is off and no printer is set up. The data lives where TMPDIR points:
// run it once with TMPDIR=/dev/shm (no fsync cost) and once on disk.
#include "pos_app/screens/sell/cart_roads.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/staff_session.h"
#include "tests/support/seeded_till.h"
#include "tests/support/till_fixture.h"

#include <QAbstractButton>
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

// The screen tests' seeded till, made outside a test run.
class BenchTill : public t::TillTest {
public:
    using TillTest::providers;
    using TillTest::window;

    BenchTill()
    {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{.userId = t::till::cashierId,
                                        .name = "Grace Wanjiru",
                                        .role = "cashier",
                                        .token = std::nullopt});
    }
    void TestBody() override {}

    // Waits, with the event loop running, for the widget of that name in the top dialog.
    QWidget* await(const char* objectName)
    {
        const QString name = QString::fromLatin1(objectName);
        QWidget* found = nullptr;
        waitFor([&] { return (found = findOrNull(name)) != nullptr; });
        if (!found)
            throw std::runtime_error(std::string("never shown: ") + objectName);
        return found;
    }
    void click(QWidget* widget) { qobject_cast<QAbstractButton*>(widget)->click(); }
};

void BM_PayUntilTheReceiptShows(benchmark::State& state)
{
    BenchTill till;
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
