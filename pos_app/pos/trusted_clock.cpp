// The trusted clock's anchor, offline reckoning and clock-change check, kept in device values.
#include "pos_app/pos/trusted_clock.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/json_number.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pos::app {

namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// Unix milliseconds from 1970 to the end of the year 9999, the times that UTC text writes with
// a four-digit year. Server times and stored times and durations outside it are refused, so
// no sum of them comes near the 64-bit limit.
constexpr std::int64_t latestPlausibleMs = 253'402'300'799'999;

bool isPlausibleMs(std::int64_t ms)
{
    return ms >= 0 && ms <= latestPlausibleMs;
}

// Sums and differences of times and durations: a wall clock far off must fail the call rather
// than wrap round to a wrong time.
std::int64_t plus(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_add_overflow(a, b, &result))
        throw core::StateError("The trusted time is beyond what 64 bits hold");
    return result;
}

std::int64_t minus(std::int64_t a, std::int64_t b)
{
    std::int64_t result = 0;
    if (__builtin_sub_overflow(a, b, &result))
        throw core::StateError("The trusted time is beyond what 64 bits hold");
    return result;
}

// Stored milliseconds are JSON integers; any other number is cut toward zero. A value outside
// the plausible range counts as absent.
std::optional<std::int64_t> storedMs(const std::optional<Json>& object, const char* key)
{
    if (!object || !object->is_object())
        return std::nullopt;
    const auto found = object->find(key);
    const auto ms = found == object->end() ? std::nullopt : core::truncatedInt(*found);
    return ms && isPlausibleMs(*ms) ? ms : std::nullopt;
}

// Raises a flag for the life of the scope, lowering it however the scope ends.
class Raised {
public:
    explicit Raised(bool& flag) : m_flag(flag) { m_flag = true; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;
    ~Raised() { m_flag = false; }

private:
    bool& m_flag;
};

DateTime atMs(std::int64_t ms)
{
    return DateTime(milliseconds(ms));
}

// The server's time at the anchor plus the offline time since.
DateTime trustedAfter(std::int64_t serverMs, milliseconds offline)
{
    return atMs(plus(serverMs, offline.count()));
}

ClockChange change(std::string_view kind, std::int64_t beforeMs, std::int64_t afterMs)
{
    return ClockChange{std::string(kind), atMs(beforeMs), atMs(afterMs)};
}

Json offlineClockValue(milliseconds elapsed, std::int64_t wallMs)
{
    return Json{{"elapsed_ms", elapsed.count()}, {"wall_ms", wallMs}};
}

} // namespace

TrustedClock::TrustedClock(AppDatabase& database, WallClock wallClock,
                           MonotonicClock monotonicClock)
    : m_database(database), m_wallClock(std::move(wallClock)),
      m_monotonicClock(std::move(monotonicClock)), m_stopwatchStart(m_monotonicClock())
{
}

std::chrono::microseconds TrustedClock::stopwatch() const
{
    return m_monotonicClock() - m_stopwatchStart;
}

std::chrono::milliseconds TrustedClock::offlineAt(std::chrono::microseconds reading) const
{
    return milliseconds(plus(m_carriedOffline.count(),
                             duration_cast<milliseconds>(reading - m_monotonicBase).count()));
}

DateTime TrustedClock::deviceNow() const
{
    return atMs(unixMs(m_wallClock()));
}

void TrustedClock::anchor(Transaction& transaction, std::int64_t serverMs)
{
    if (!isPlausibleMs(serverMs))
        throw core::ArgumentError("The server time is outside the plausible range", "serverMs",
                                  std::to_string(serverMs));
    // Runs on the database's worker: only the clock sources are read here; the members change
    // on the owning thread once the transaction has committed.
    const std::int64_t nowMs = unixMs(m_wallClock());
    const auto reading = stopwatch();
    DeviceValueAccess::setJson(transaction, DeviceKeys::timeAnchor,
                               Json{{"server_ms", serverMs}, {"device_ms", nowMs}});
    DeviceValueAccess::setJson(transaction, DeviceKeys::offlineClock,
                               offlineClockValue(milliseconds(0), nowMs));
    transaction.afterCommit([this, nowMs, reading] {
        m_loaded = true;
        m_anchorDeviceMs = nowMs;
        m_carriedOffline = milliseconds(0);
        m_monotonicBase = reading;
        m_lastCheckpointWallMs = nowMs;
        m_lastCheckpointReading = reading;
    });
}

QCoro::Task<> TrustedClock::anchor(std::int64_t serverMs)
{
    co_await m_database.transaction(
        [this, serverMs](Transaction& transaction) { anchor(transaction, serverMs); });
}

QCoro::Task<ClockReading> TrustedClock::read()
{
    const ClockReading reading = co_await m_database.run(reader());
    // A load or an anchor that finished while this was read has set the state every caller
    // sees; this reading's stored offline time is dropped.
    if (reading.anchored && !m_loaded)
        applyLoaded(reading);
    co_return reading;
}

void TrustedClock::applyLoaded(const ClockReading& stored)
{
    m_loaded = true;
    m_anchorDeviceMs = stored.anchorDeviceMs;
    const std::int64_t nowMs = unixMs(m_wallClock());
    const auto reading = stopwatch();
    const std::int64_t lastWall =
        stored.offlineWallMs.value_or(stored.anchorDeviceMs.value_or(nowMs));
    const std::int64_t carried = stored.offlineElapsedMs.value_or(0);
    // The time the program was not running counts as offline; a clock set back adds nothing.
    const std::int64_t gap = minus(nowMs, lastWall);
    m_carriedOffline = milliseconds(gap >= 1 ? plus(carried, gap) : carried);
    m_monotonicBase = reading;
    m_lastCheckpointWallMs = nowMs;
    m_lastCheckpointReading = reading;
    if (gap < -driftTolerance.count())
        m_pendingChange = change(ClockChange::backwards, lastWall, nowMs);
}

QCoro::Task<std::optional<std::chrono::milliseconds>> TrustedClock::offlineFor()
{
    const ClockReading reading = co_await read();
    if (!reading.anchored)
        co_return std::nullopt;
    co_return offlineAt(stopwatch());
}

QCoro::Task<std::optional<DateTime>> TrustedClock::now()
{
    const ClockReading reading = co_await read();
    if (!reading.anchored)
        co_return std::nullopt;
    co_return trustedAt(reading, stopwatch());
}

DateTime TrustedClock::trustedAt(const ClockReading& reading, std::chrono::microseconds at) const
{
    if (!reading.serverMs)
        throw std::runtime_error("The stored time anchor has no server time");
    return trustedAfter(*reading.serverMs, offlineAt(at));
}

std::optional<ClockChange>
TrustedClock::changeSinceLastCheckpoint(std::int64_t nowMs, std::chrono::microseconds reading) const
{
    const std::int64_t drift = (nowMs - m_lastCheckpointWallMs) -
        duration_cast<milliseconds>(reading - m_lastCheckpointReading).count();
    if (drift < -driftTolerance.count())
        return change(ClockChange::backwards, m_lastCheckpointWallMs, nowMs);
    if (drift > driftTolerance.count())
        return change(ClockChange::forwardJump, m_lastCheckpointWallMs, nowMs);
    return m_pendingChange;
}

ClockReading ClockReader::operator()(SqliteConnection& connection) const
{
    const auto anchor = DeviceValueAccess::jsonValue(connection, DeviceKeys::timeAnchor);
    if (!anchor)
        return ClockReading{};
    ClockReading reading{.anchored = true,
                         .serverMs = storedMs(anchor, "server_ms"),
                         .anchorDeviceMs = storedMs(anchor, "device_ms")};
    if (withOfflineClock) {
        const auto offline = DeviceValueAccess::jsonValue(connection, DeviceKeys::offlineClock);
        reading.offlineElapsedMs = storedMs(offline, "elapsed_ms");
        reading.offlineWallMs = storedMs(offline, "wall_ms");
    }
    return reading;
}

ClockCheckpoint TrustedClock::reckon(const ClockReading& read)
{
    if (!read.anchored)
        return ClockCheckpoint{};
    // A load or an anchor that finished while this was read has set the state every caller
    // sees.
    if (!m_loaded)
        applyLoaded(read);
    ClockCheckpoint checkpoint = reckonLoaded();
    if (read.serverMs)
        checkpoint.trustedNow = trustedAfter(*read.serverMs, *checkpoint.offline);
    return checkpoint;
}

std::optional<ClockCheckpoint> TrustedClock::reckonAhead()
{
    if (!m_loaded || m_checkpointing)
        return std::nullopt;
    ClockCheckpoint checkpoint = reckonLoaded();
    if (checkpoint.change)
        return std::nullopt;
    return checkpoint;
}

bool TrustedClock::finish(ClockCheckpoint& checkpoint, const ClockReading& read)
{
    if (!read.anchored || read.anchorDeviceMs != checkpoint.anchorDeviceMs)
        return false;
    if (read.serverMs)
        checkpoint.trustedNow = trustedAfter(*read.serverMs, *checkpoint.offline);
    return true;
}

ClockCheckpoint TrustedClock::reckonLoaded()
{
    ClockCheckpoint checkpoint;
    checkpoint.anchored = true;
    const std::int64_t nowMs = unixMs(m_wallClock());
    const auto reading = stopwatch();
    checkpoint.offline = offlineAt(reading);
    // The anchor the state reckons from, which a store checks is still the stored one.
    checkpoint.anchorDeviceMs = m_anchorDeviceMs;
    checkpoint.storable = !m_checkpointing;
    if (!checkpoint.storable)
        return checkpoint;
    checkpoint.change = changeSinceLastCheckpoint(nowMs, reading);
    checkpoint.base = m_lastCheckpointReading;
    checkpoint.nowMs = nowMs;
    checkpoint.reading = reading;
    checkpoint.reportsPending = m_pendingChange.has_value();
    return checkpoint;
}

void TrustedClock::store(Transaction& transaction, const ClockCheckpoint& checkpoint,
                         const ChangeWriter& alsoStore)
{
    if (!checkpoint.storable)
        return;
    // An anchor committed after this value was computed has stored its own, newer one.
    if (storedMs(DeviceValueAccess::jsonValue(transaction, DeviceKeys::timeAnchor), "device_ms") ==
        checkpoint.anchorDeviceMs)
        DeviceValueAccess::setJson(transaction, DeviceKeys::offlineClock,
                                   offlineClockValue(*checkpoint.offline, checkpoint.nowMs));
    if (checkpoint.change && alsoStore)
        alsoStore(transaction, *checkpoint.change, checkpoint.trustedNow);
    transaction.afterCommit([this, reportsPending = checkpoint.reportsPending,
                             base = checkpoint.base, nowMs = checkpoint.nowMs,
                             reading = checkpoint.reading] {
        if (reportsPending)
            m_pendingChange.reset();
        // An anchor committed meanwhile has set a newer checkpoint of its own.
        if (m_lastCheckpointReading == base) {
            m_lastCheckpointWallMs = nowMs;
            m_lastCheckpointReading = reading;
        }
    });
}

QCoro::Task<> TrustedClock::storeAlone(ClockCheckpoint checkpoint, ChangeWriter alsoStore)
{
    const Raised checkpointing(m_checkpointing);
    co_await m_database.transaction(
        [&](Transaction& transaction) { store(transaction, checkpoint, alsoStore); });
}

QCoro::Task<std::optional<ClockChange>> TrustedClock::checkpoint(ChangeWriter alsoStore)
{
    if (m_checkpointing)
        co_return std::nullopt;
    const ClockReading reading = co_await m_database.run(reader());
    ClockCheckpoint found = reckon(reading);
    if (!found.storable)
        co_return std::nullopt;
    co_await storeAlone(found, std::move(alsoStore));
    co_return found.change;
}

} // namespace pos::app
