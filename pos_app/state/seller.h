// The staff row of the cashier signed in now: what the till reads for the discount limit and for
// whether the cashier approves their own discounts.
#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

namespace pos::app {

// Exactly one row: fails when nobody is signed in or the row is missing.
QCoro::Task<StaffMember> currentSeller(Providers& providers);

} // namespace pos::app
