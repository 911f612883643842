// What every write of the till needs at the moment it runs: the services, the open shift and the
// signed-in cashier.
#pragma once

#include "pos_app/pos/staff_auth.h"
#include "pos_app/state/pos_services.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace pos::app {

class Providers;

struct TillContext {
    std::shared_ptr<PosServices> services;
    Shift shift;
    StaffSession staff;
};

// Read when called, not when a dialog opened. The till's screens show only with an open shift
// and a signed-in cashier; without either this fails with core::StateError.
QCoro::Task<TillContext> tillContext(Providers& providers);

// After a write: a sync run is asked for and nobody waits for it. The write is recorded by then,
// so whatever the sync meets goes to the log only: the cashier would read it as the write having
// failed.
void requestSync(Providers& providers);

} // namespace pos::app
