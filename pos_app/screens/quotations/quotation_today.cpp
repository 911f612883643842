// The quotation day and its midnight turn.
#include "pos_app/screens/quotations/quotation_today.h"

#include "pos_app/state/clock_providers.h"
#include "pos_app/state/pos_services.h"

#include <chrono>
#include <memory>

namespace pos::app {

namespace {

using std::chrono::days;
using std::chrono::milliseconds;

// Derives the current UTC day from the trusted clock, or from the device clock when no trusted
// time exists. computeToday floors that time to its day and arms a one-shot timer; when it fires,
// the provider is invalidated and the computation runs again. quotationToday reads the same
// provider for callers that cannot wait.
core::CalendarDate dayOf(std::chrono::sys_days day)
{
    return core::CalendarDate(1970, 1, 1).addDays(day.time_since_epoch().count());
}

DateTime deviceNow(const WallClock& wallClock)
{
    return std::chrono::floor<milliseconds>(wallClock());
}

QCoro::Task<core::CalendarDate> computeToday(Ref ref)
{
    const std::shared_ptr<PosServices> services = co_await ref.future(posServicesProvider);
    const std::optional<DateTime> trusted = co_await services->clock().now();
    const DateTime now = trusted ? *trusted : deviceNow(ref.read(wallClockProvider));
    // At 22:30 UTC this is 00:00 of the same day, so the timer below gets 1 h 30 min, or 5,400,000
    // ms.
    const auto day = std::chrono::floor<days>(now);
    // The timer goes with this value: a value computed again brings its own.
    auto midnight = std::make_shared<std::unique_ptr<Timer>>(
        ref.read(timersProvider)
            ->oneShot(std::chrono::duration_cast<milliseconds>(day + days(1) - now), [ref] {
                if (ref.mounted())
                    ref.invalidateSelf();
            }));
    // Resetting drops the pending timer, so a discarded value cannot invalidate its successor.
    ref.onDispose([midnight] { midnight->reset(); });
    co_return dayOf(day);
}

} // namespace

const FutureProvider<core::CalendarDate> quotationTodayProvider(computeToday);

core::CalendarDate quotationToday(Providers& providers)
{
    if (const auto* day = providers.read(quotationTodayProvider).dataOrNull())
        return *day;
    return dayOf(std::chrono::floor<days>(deviceNow(providers.read(wallClockProvider))));
}

} // namespace pos::app
