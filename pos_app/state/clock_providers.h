// The time sources of the state layer, as providers so tests replace them: the device's wall
// clock, the monotonic clock, the timers and the retry jitter.
#pragma once

#include "pos_app/pos/time_sources.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/timers.h"
#include "pos_app/sync/backoff.h"

#include <memory>

namespace pos::app {

inline const Provider<WallClock> wallClockProvider([](Ref) { return systemWallClock(); });
inline const Provider<MonotonicClock> monotonicClockProvider([](Ref) {
    return systemMonotonicClock();
});
inline const Provider<std::shared_ptr<Timers>> timersProvider([](Ref) { return qtTimers(); });
inline const Provider<Backoff> backoffProvider([](Ref) { return Backoff(); });

} // namespace pos::app
