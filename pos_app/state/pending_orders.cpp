// The number of online orders waiting for the business, asked of the server while watched.
#include "pos_app/state/pending_orders.h"

#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"

#include <chrono>
#include <memory>

namespace pos::app {
namespace {

constexpr std::chrono::seconds pollInterval{30};

// Polls are numbered as they start. Answers may come out of order, and a count older than the
// one shown must not replace it.
struct PollOrder {
    int started = 0;
    int shown = 0;
};

// Failures are dropped: the badge keeps its last count, and the next tick tries again. The
// client itself ends the manager session on a refused token before the failure gets here.
QCoro::Task<> poll(Ref ref, StreamSink<int> sink, std::shared_ptr<PollOrder> order)
{
    const int number = ++order->started;
    try {
        const auto api = co_await ref.readFuture(managerApiProvider);
        const int pending = co_await online_api::pendingCount(*api);
        if (number < order->shown)
            co_return;
        order->shown = number;
        sink.add(pending);
    } catch (...) {
    }
}

QCoro::Task<> countPendingOrders(Ref ref, StreamSink<int> sink)
{
    const std::shared_ptr<Timers> timers = ref.read(timersProvider);
    auto order = std::make_shared<PollOrder>();
    startDetached(poll(ref, sink, order));
    // Ticks do not wait for a poll in flight; each count is emitted when it arrives.
    std::shared_ptr<Timer> ticks = timers->periodic(
        pollInterval, [ref, sink, order] { startDetached(poll(ref, sink, order)); });
    ref.onDispose([ticks]() mutable { ticks.reset(); });
    co_return;
}

} // namespace

const AutoDisposeStreamProvider<int> pendingOrdersProvider(countPendingOrders);

} // namespace pos::app
