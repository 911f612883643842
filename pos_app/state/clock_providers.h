// The time sources of the state layer, as providers so tests replace them: the device's wall
// clock, the monotonic clock, the timers and the retry jitter.
#pragma once

#include "pos_app/platform/clocks.h"
#include "pos_app/platform/timers.h"
#include "pos_app/state/providers.h"
#include "pos_app/sync/backoff.h"

#include <memory>

namespace pos::app {

inline const Provider<WallClock> wallClockProvider([](Ref) { return systemWallClock(); });
inline const Provider<MonotonicClock> monotonicClockProvider([](Ref) {
    return systemMonotonicClock();
});
// The process's own timers, not owned by the provider.
inline const Provider<std::shared_ptr<Timers>> timersProvider([](Ref) {
    return std::shared_ptr<Timers>(std::shared_ptr<Timers>(), &systemTimers());
});
inline const Provider<Backoff> backoffProvider([](Ref) { return Backoff(); });

} // namespace pos::app
