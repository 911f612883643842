// Sends the outbox to the server in batches and keeps each record's fate.
#pragma once

#include "pos_app/api/api_exception.h"
#include "pos_app/data/sql_value.h"
#include "pos_app/platform/clocks.h"
#include "pos_app/sync/backoff.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace pos::app {

class ApiClient;
class AppDatabase;
class OutboxData;

// How one push ended: with the failure of the batch that stopped it, or without one when no
// due record was left.
struct PushOutcome {
    std::optional<ApiException> error;
};

// The outbox's sender. It keeps nothing between calls: everything it knows is in the outbox
// rows. Not safe against itself: one push at a time.
class SyncPusher {
public:
    static constexpr int batchLimit = 100;
    // The last_code of a record whose stored payload cannot be read: it stays "failed" and is
    // never sent, and counts among the held records, for a person to look at.
    static constexpr std::string_view unreadableCode = "record_unreadable";

    // `clock` is the device's own clock, for choosing due records and their retry times.
    explicit SyncPusher(AppDatabase& database, WallClock clock = systemWallClock(),
                        Backoff backoff = Backoff());

    // Sends every due record (pending, syncing, or failed and past its retry time) to `path`,
    // batch after batch in record order, and marks each by the server's result for it. A
    // "shift.closed" record waits while an earlier record waits for its retry time. Stops at
    // the first batch the server or the network fails, which is given back rather than
    // thrown; a success body without "data" and its "results" list throws a TypeError and
    // leaves the batch "syncing", so the next push sends it again. A record whose stored
    // payload is not a readable JSON object is set aside (unreadableCode) and the rest go.
    QCoro::Task<PushOutcome> push(const ApiClient& client, QString path);

    // Makes every failed record due at once.
    QCoro::Task<> dueNow();
    // Makes every record held for review or refused pending again, so the server reports its
    // current outcome.
    QCoro::Task<> checkAgain();

    // One record as the server takes it. Throws core::JsonTextError or core::TypeError when
    // the stored payload is not a readable JSON object.
    static Json envelope(const OutboxData& record);

private:
    DateTime now() const;

    AppDatabase& m_database;
    WallClock m_clock;
    Backoff m_backoff;
};

} // namespace pos::app
