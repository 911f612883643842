// Which day a quotation's validity is judged on: the trusted UTC day, as the records writer
// judges it when a quotation is converted.
#pragma once

#include "pos_app/state/providers.h"
#include "pos_core/calendar_date.h"

namespace pos::app {

// The UTC day of the trusted time, or of the device clock on a till that has never synced. It
// is computed again at the next UTC midnight of the time it came from, so a screen left open
// overnight moves on to the new day instead of offering yesterday's quotations.
extern const FutureProvider<core::CalendarDate> quotationTodayProvider;

// The provider's day once it has one; until then (or when it failed) the device clock's UTC day.
core::CalendarDate quotationToday(Providers& providers);

} // namespace pos::app
