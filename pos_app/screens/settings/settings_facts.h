// What the settings hub says about this till beside its stored facts: its version, and when it
// last synced.
#pragma once

#include "pos_app/platform/clocks.h"
#include "pos_app/platform/date_time.h"

#include <QString>

#include <optional>

namespace pos::app {

class AppLocalizations;

// The app's version, as every build states it.
QString buildVersion();

// "Never"; the time of day for a sync of today; the short date and the time for an earlier day,
// so that an old sync does not pass for a recent one.
QString lastSyncText(const AppLocalizations& l, const std::optional<DateTime>& lastSync,
                     WallTime now);

} // namespace pos::app
