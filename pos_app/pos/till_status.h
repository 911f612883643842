// What restricts the till right now (offline too long, clock suspect, blocked, unreadable
// currency); the status bar and every write that refuses on those read it.
#pragma once

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>
#include <string>

namespace pos::app {

class AppDatabase;
class SqliteConnection;
class TrustedClock;

// The restrictions of the till at one moment: how long it has been offline against its limit,
// whether its clock is suspect, and the server's block.
struct TillStatus {
    static constexpr std::chrono::hours defaultLimit{72};

    std::optional<std::chrono::milliseconds> offline; // none: never anchored
    std::chrono::milliseconds limit{defaultLimit};
    std::optional<std::string> clockSuspect;
    std::optional<std::string> blockedCode;
    std::optional<std::string> currencyFault; // why the stored currency does not read

    bool overLimit() const { return offline && *offline >= limit; }
    bool operator==(const TillStatus&) const = default;

    // Throws pos::core::TypeError when the stored block's "code" is not text.
    static QCoro::Task<TillStatus> of(AppDatabase& database, TrustedClock& clock);
    // The same but for the offline time, which the clock adds; in any job on the database's
    // worker.
    static TillStatus stored(SqliteConnection& connection);
};

} // namespace pos::app
