// What the sync loop shows: outbox counts, the last successful sync, whether a run is going,
// the next attempt after failures and the till's restrictions. Immutable; replaced as a whole.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_app/pos/till_status.h"

#include <cstdint>
#include <optional>

namespace pos::app {

struct SyncStatus {
    std::int64_t pending = 0; // outbox rows pending, syncing or failed
    std::int64_t held = 0;    // outbox rows held for review or refused
    std::optional<DateTime> lastSync;
    bool syncing = false;
    bool offline = false;                // the last failed run did not reach the server
    std::optional<DateTime> nextAttempt; // device time; set by a failed run
    std::optional<TillStatus> till;
    bool listCut = false; // the last whole run read a list only in part and deleted nothing

    // The fields to change; an absent one keeps its value. `nextAttempt` holds the new
    // optional value, so it can be cleared.
    struct Change {
        std::optional<std::int64_t> pending{};
        std::optional<std::int64_t> held{};
        std::optional<DateTime> lastSync{};
        std::optional<bool> syncing{};
        std::optional<bool> offline{};
        std::optional<std::optional<DateTime>> nextAttempt{};
        std::optional<TillStatus> till{};
        std::optional<bool> listCut{};
    };
    SyncStatus copyWith(const Change& change) const;
    bool operator==(const SyncStatus&) const = default;
};

} // namespace pos::app
