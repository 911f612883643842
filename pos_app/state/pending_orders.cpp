// The number of online orders waiting for the business, asked of the server while watched.
#include "pos_app/state/pending_orders.h"

#include "pos_app/state/clock_providers.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/manager_session_notifier.h"

#include <chrono>
#include <cmath>
#include <limits>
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
        const auto answer = co_await api->getJson(QStringLiteral("online-orders/pending"));
        if (number < order->shown)
            co_return;
        order->shown = number;
        sink.add(pendingCountOf(answer));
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

int pendingCountOf(const nlohmann::ordered_json& answer)
{
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return 0;
    const auto pending = data->find("pending");
    if (pending == data->end() || !pending->is_number())
        return 0;
    constexpr auto most = std::numeric_limits<int>::max();
    constexpr auto least = std::numeric_limits<int>::min();
    if (pending->is_number_unsigned())
        return pending->get<std::uint64_t>() > std::uint64_t(most)
            ? most
            : int(pending->get<std::uint64_t>());
    if (pending->is_number_integer())
        return int(std::clamp<std::int64_t>(pending->get<std::int64_t>(), least, most));
    const double value = std::trunc(pending->get<double>());
    if (std::isnan(value))
        return 0;
    return value >= double(most) ? most : value <= double(least) ? least : int(value);
}

} // namespace pos::app
