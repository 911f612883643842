// The number of online orders waiting for the business, asked of the server while watched.
#pragma once

#include "pos_app/state/providers.h"

namespace pos::app {

// Asks "online-orders/pending" at once and then every 30 seconds while anyone watches it;
// stops when nobody does. A failed request emits nothing: there is no value before the first
// success, and the last one stays after a failure.
extern const AutoDisposeStreamProvider<int> pendingOrdersProvider;

} // namespace pos::app
