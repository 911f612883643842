// Time-ordered record ids made on the till, so records written offline never collide.
#pragma once

#include "pos_app/platform/random_source.h"
#include "pos_app/platform/clocks.h"

#include <cstdint>
#include <string>

namespace pos::app {

// A new record id: 26 lower-case Crockford base-32 characters, 10 for the device's wall-clock
// milliseconds (most significant first) and 16 random ones. Ids of one millisecond share their
// first 10 characters and are not ordered among themselves.
std::string newUlid();
std::string newUlid(const WallClock& wallClock, const RandomSource& random);

} // namespace pos::app
