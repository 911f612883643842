// Batches of outbox records, sent and settled.
#include "pos_app/sync/sync_pusher.h"

#include "pos_app/api/api_client.h"
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_app/pos/ulid.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "pos_core/json_member.h"
#include "pos_core/json_text.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace pos::app {

namespace {

const OutboxTable outbox;

struct DueRecords {
    std::vector<OutboxData> rows;
    std::vector<std::int64_t> unreadable;        // seqs of rows whose columns do not read
    std::int64_t lastSeq = 0;                    // of every row read, readable or not
    std::optional<std::int64_t> earliestWaiting; // seq of the first record waiting for its retry
};

// The due records after the cursor in seq order. Each state is read along the outbox index on
// (state, seq) and stops at a batch, so only three batches are sorted, never the whole queue.
// A row whose columns do not read (a text where a number or time belongs, a time beyond any
// date) is set aside like an unreadable payload: it must not stop every push.
DueRecords dueAfter(SqliteConnection& connection, std::int64_t cursor, DateTime now)
{
    const auto rows = customSelect(
        connection,
        "SELECT * FROM ("
        "SELECT * FROM (SELECT * FROM outbox WHERE state = 'pending' AND seq > ?1 "
        "AND (next_attempt_at IS NULL OR next_attempt_at <= ?2) ORDER BY seq LIMIT ?3) "
        "UNION ALL "
        "SELECT * FROM (SELECT * FROM outbox WHERE state = 'syncing' AND seq > ?1 "
        "AND (next_attempt_at IS NULL OR next_attempt_at <= ?2) ORDER BY seq LIMIT ?3) "
        "UNION ALL "
        "SELECT * FROM (SELECT * FROM outbox WHERE state = 'failed' AND seq > ?1 "
        "AND (next_attempt_at IS NULL OR next_attempt_at <= ?2) AND last_code IS NOT ?4 "
        "ORDER BY seq LIMIT ?3)"
        ") ORDER BY seq LIMIT ?3",
        {cursor, toSql(now), std::int64_t{SyncPusher::batchLimit},
         std::string(SyncPusher::unreadableCode)});
    DueRecords due;
    for (const auto& row : rows) {
        due.lastSeq = row.read<std::int64_t>("seq");
        try {
            due.rows.push_back(outbox.map(row));
        } catch (const std::runtime_error&) {
            due.unreadable.push_back(due.lastSeq);
        }
    }
    return due;
}

// The seq of the first unsent record that waits for its retry time, if any.
std::optional<std::int64_t> earliestWaiting(SqliteConnection& connection, DateTime now)
{
    auto waiting = connection.prepare(
        "SELECT min(seq) FROM outbox WHERE state IN ('pending', 'syncing', 'failed') "
        "AND next_attempt_at > ?");
    waiting.bindValue(1, toSql(now));
    if (waiting.step() && !waiting.isNull(0))
        return waiting.int64(0);
    return std::nullopt;
}

DueRecords dueRecords(SqliteConnection& connection, std::int64_t cursor, DateTime now)
{
    DueRecords due = dueAfter(connection, cursor, now);
    // Only a shift close asks what waits; most batches have none.
    const bool closesShift = std::any_of(due.rows.begin(), due.rows.end(), [](const auto& row) {
        return row.type() == outbox_type::shiftClosed;
    });
    if (closesShift)
        due.earliestWaiting = earliestWaiting(connection, now);
    return due;
}

// A shift close goes only after every record made before it: the server closes the shift's
// books on it.
std::vector<OutboxData> sendable(DueRecords due)
{
    std::vector<OutboxData> batch;
    for (auto& row : due.rows)
        if (row.type() != outbox_type::shiftClosed || !due.earliestWaiting ||
            row.seq() < *due.earliestWaiting)
            batch.push_back(std::move(row));
    return batch;
}

std::vector<std::int64_t> seqsOf(const std::vector<OutboxData>& batch)
{
    std::vector<std::int64_t> seqs;
    for (const auto& row : batch)
        seqs.push_back(row.seq());
    return seqs;
}

// A batch as it goes out: the rows whose envelopes could be made, and the rows whose stored
// payload cannot be read. Those can never be sent; they must not hold back the rest.
struct ReadBatch {
    std::vector<OutboxData> rows;
    Json envelopes = Json::array();
    std::vector<std::int64_t> unreadable;
};

ReadBatch readBatch(DueRecords due)
{
    ReadBatch read;
    read.unreadable = std::move(due.unreadable);
    for (auto& row : sendable(std::move(due))) {
        try {
            read.envelopes.push_back(SyncPusher::envelope(row));
            read.rows.push_back(std::move(row));
        } catch (const core::JsonTextError&) {
            read.unreadable.push_back(row.seq());
        } catch (const core::TypeError&) {
            read.unreadable.push_back(row.seq());
        }
    }
    return read;
}

// Marks the batch "syncing" and sets the unreadable rows aside, in one transaction.
void markBatch(SqliteConnection& connection, const ReadBatch& batch)
{
    update(connection, outbox)
        .where(isIn(outbox.seq(), seqsOf(batch.rows)))
        .write(OutboxCompanion{.state = std::string("syncing")});
    update(connection, outbox)
        .where(isIn(outbox.seq(), batch.unreadable))
        .write(OutboxCompanion{.state = std::string("failed"),
                               .lastCode = std::string(SyncPusher::unreadableCode),
                               .nextAttemptAt = std::nullopt});
}

// A column as JSON text, which must be UTF-8: other bytes would fail the whole batch when it
// is written out.
Json sendableText(const std::string& text)
{
    Json value = text;
    try {
        static_cast<void>(value.dump());
    } catch (const Json::type_error&) {
        throw core::TypeError("A stored text is not UTF-8");
    }
    return value;
}

// Record ids are ASCII: a full case mapping would let other letters stand for them (the
// Kelvin sign K lower-cases to "k").
std::string asciiLowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The server's result per ASCII-lower-cased record id; of repeated ids the last counts.
std::map<std::string, Json> resultsById(const Json& answer)
{
    const Json& data = core::member(answer, "data");
    if (!data.is_object())
        throw core::TypeError("The push answer has no data object");
    const Json& results = core::member(data, "results");
    if (!results.is_array())
        throw core::TypeError("The push answer has no list of results");
    std::map<std::string, Json> byId;
    for (const Json& result : results) {
        if (!result.is_object() || !result.value("id", Json()).is_string())
            throw core::TypeError("A push result has no text id");
        const Json code = result.value("code", Json());
        if (!code.is_null() && !code.is_string())
            throw core::TypeError("A push result's code is neither text nor null");
        byId[asciiLowerCase(result["id"].get<std::string>())] = result;
    }
    return byId;
}

std::optional<std::string> codeOf(const Json& result)
{
    const Json code = result.value("code", Json());
    return code.is_string() ? std::optional(code.get<std::string>()) : std::nullopt;
}

std::string stateFor(const Json& status)
{
    if (status == "accepted" || status == "resolved")
        return "synced";
    if (status == "review" || status == "rejected")
        return status.get<std::string>();
    return "failed";
}

// A record's fate after one send.
struct Settled {
    std::string state;
    std::optional<std::string> lastCode;
    std::optional<DateTime> nextAttemptAt;
};

// One prepared statement for the whole batch: a batch is settled on every push.
void settleAll(SqliteConnection& connection, const std::vector<OutboxData>& batch,
               const std::vector<Settled>& settled)
{
    auto update = connection.prepare("UPDATE outbox SET state = ?, attempts = ?, last_code = ?, "
                                     "next_attempt_at = ? WHERE seq = ?");
    for (std::size_t i = 0; i < batch.size(); ++i) {
        update.bindValue(1, toSql(settled[i].state))
            .bind(2, batch[i].attempts() + 1)
            .bindValue(3, toSql(settled[i].lastCode))
            .bindValue(4, toSql(settled[i].nextAttemptAt))
            .bind(5, batch[i].seq());
        update.step();
        update.reset();
    }
}

} // namespace

SyncPusher::SyncPusher(AppDatabase& database, WallClock clock, Backoff backoff)
    : m_database(database), m_clock(std::move(clock)), m_backoff(std::move(backoff))
{
}

DateTime SyncPusher::now() const
{
    return DateTime(std::chrono::milliseconds(unixMs(m_clock())));
}

Json SyncPusher::envelope(const OutboxData& record)
{
    const auto orNull = [](const std::optional<std::string>& value) {
        return value ? sendableText(*value) : Json(nullptr);
    };
    Json payload = core::parseJson(record.payload());
    if (!payload.is_object())
        throw core::TypeError("The stored payload is not an object");
    return Json{{"id", sendableText(record.recordId())},
                {"type", sendableText(record.type())},
                {"activation_id", sendableText(record.activationId())},
                {"epoch", record.epoch()},
                {"occurred_at", formatDateTime(record.occurredAt())},
                {"device_time", formatDateTime(record.deviceTime())},
                {"staff_id", orNull(record.staffId())},
                {"approver_id", orNull(record.approverId())},
                {"payload", std::move(payload)}};
}

QCoro::Task<PushOutcome> SyncPusher::push(const ApiClient& client, QString path)
{
    std::int64_t cursor = 0;
    while (true) {
        const DateTime selectedAt = now();
        DueRecords due = co_await m_database.run([&](SqliteConnection& connection) {
            return dueRecords(connection, cursor, selectedAt);
        });
        if (due.rows.empty() && due.unreadable.empty())
            co_return PushOutcome{};
        // Records left out here are not looked at again in this push.
        cursor = due.lastSeq;
        ReadBatch read = readBatch(std::move(due));
        if (!read.unreadable.empty() || !read.rows.empty())
            co_await m_database.transaction(
                [&](SqliteConnection& connection) { markBatch(connection, read); });
        if (read.rows.empty())
            continue;
        const std::vector<OutboxData>& batch = read.rows;

        // Built apart from the await: g++ 12 cannot keep a braced list alive across one.
        Json body = Json::object();
        body["batch_id"] = newUlid();
        body["records"] = std::move(read.envelopes);
        std::optional<ApiException> failure;
        Json answer;
        try {
            answer = co_await client.post(path, std::move(body));
        } catch (const ApiException& error) {
            failure = error;
        }

        // Every new row value is settled here, on the caller's thread, before one transaction
        // writes them all.
        const DateTime settledAt = now();
        const auto retryAt = [&](const OutboxData& row) {
            return settledAt + m_backoff.after(row.attempts() + 1);
        };
        std::vector<Settled> settled;
        if (failure) {
            const std::string code =
                failure->code().value_or(std::string(kindName(failure->kind())));
            for (const auto& row : batch)
                settled.push_back({.state = std::string("failed"),
                                   .lastCode = code,
                                   .nextAttemptAt = retryAt(row)});
        } else {
            const std::map<std::string, Json> results = resultsById(answer);
            for (const auto& row : batch) {
                const auto result = results.find(asciiLowerCase(row.recordId()));
                if (result == results.end()) {
                    settled.push_back({.state = std::string("failed"),
                                       .lastCode = std::nullopt,
                                       .nextAttemptAt = retryAt(row)});
                    continue;
                }
                const std::string state = stateFor(result->second.value("status", Json()));
                settled.push_back({.state = state,
                                   .lastCode = codeOf(result->second),
                                   .nextAttemptAt = state == "failed" ? std::optional(retryAt(row))
                                                                      : std::nullopt});
            }
        }
        co_await m_database.transaction(
            [&](SqliteConnection& connection) { settleAll(connection, batch, settled); });
        if (failure)
            co_return PushOutcome{failure};
    }
}

QCoro::Task<> SyncPusher::dueNow()
{
    co_await m_database.run([](SqliteConnection& connection) {
        update(connection, outbox)
            .where(outbox.state() == "failed")
            .write(OutboxCompanion{.nextAttemptAt = std::nullopt});
    });
}

QCoro::Task<> SyncPusher::checkAgain()
{
    co_await m_database.run([](SqliteConnection& connection) {
        update(connection, outbox)
            .where(isIn(outbox.state(), std::vector<std::string>{"review", "rejected"}))
            .write(OutboxCompanion{.state = std::string("pending"), .nextAttemptAt = std::nullopt});
    });
}

} // namespace pos::app
