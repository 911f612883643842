// What the settings hub says about this till: its device, register, store, server and version,
// and when it last synced.
#pragma once

#include "pos_app/platform/clocks.h"
#include "pos_app/platform/date_time.h"
#include "pos_core/json.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

namespace pos::app {

class AppLocalizations;

struct TillFacts {
    QString device; // name (receipt prefix)
    QString reg;    // name (receipt prefix)
    QString store;  // the location's name
    QString server; // the server address
};

// From the device information map; a missing value or key, or a value that is not text, is
// empty text, and the brackets stay.
TillFacts tillFacts(const Json& info);

// The app's version, as every build states it.
QString buildVersion();

// "Never"; the time of day for a sync of today; the short date and the time for an earlier day,
// so that an old sync does not pass for a recent one.
QString lastSyncText(const AppLocalizations& l, const std::optional<DateTime>& lastSync,
                     WallTime now);

} // namespace pos::app
