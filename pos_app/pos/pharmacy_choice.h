// The pharmacy guard's batch choice made on a connection the caller already holds, for a job
// that reads more with it: a scan reads its line and the choice in one job. It sits with the
// guard's other rules; PharmacyGuard::choiceFor makes the same choice in jobs of its own.
#pragma once

#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/trusted_clock.h"

#include <optional>
#include <string>

namespace pos::app {

class SqliteConnection;

// The choice choiceFor makes, on the worker, given the clock reckoned ahead on the owning thread
// (TrustedClock::reckonAhead): the empty choice with the switch off; none when the trusted time
// must be read first (no clock reckoned ahead, or an anchor committed since), as choiceFor then
// does. Refuses as choiceFor refuses.
std::optional<LotChoice> lotChoiceOn(SqliteConnection& connection, const std::string& variantId,
                                     std::optional<ClockCheckpoint> ahead);

} // namespace pos::app
