// What the till's status screens read: the stored block code and the outbox records that did
// not go through, and the one action on them.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// An outbox record held for review, refused, or waiting for a retry.
struct SyncProblem {
    std::int64_t seq = 0;
    std::string type;
    std::string state; // "review", "rejected" or "failed"
    std::optional<std::string> lastCode;
    std::optional<DateTime> nextAttemptAt;
    std::string payload;
    bool unreadable = false; // a shown column does not read; the others are as read
    bool operator==(const SyncProblem&) const = default;
};

// The records in those states, newest first; again whenever the outbox changes.
extern const StreamProvider<std::vector<SyncProblem>> syncProblemsProvider;

// The "code" text of the stored block; none when there is no block or it holds no text code.
// Invalidate it to read again.
extern const FutureProvider<std::optional<std::string>> blockedCodeProvider;

// Asks the server again about the held and refused records, then syncs at once.
QCoro::Task<> checkSyncProblemsAgain(Providers& providers);

} // namespace pos::app
