#include "pos_app/pos/trusted_clock.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/pos/json_number.h"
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
    const auto ms = found == object->end() ? std::nullopt : truncatedInt(*found);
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

QCoro::Task<std::optional<Json>> TrustedClock::readAnchor()
{
    co_return co_await m_database.run([](SqliteConnection& connection) {
        return DeviceValueAccess::jsonValue(connection, DeviceKeys::timeAnchor);
    });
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

QCoro::Task<> TrustedClock::load()
{
    if (m_loaded)
        co_return;
    const auto [offlineClock, anchor] = co_await m_database.run([](SqliteConnection& connection) {
        return std::pair(DeviceValueAccess::jsonValue(connection, DeviceKeys::offlineClock),
                         DeviceValueAccess::jsonValue(connection, DeviceKeys::timeAnchor));
    });
    // A load or an anchor that finished while this one was reading has set the state that
    // every caller sees; this reading is dropped.
    if (!m_loaded)
        applyLoaded(offlineClock, anchor);
}

void TrustedClock::applyLoaded(const std::optional<Json>& offlineClock,
                               const std::optional<Json>& anchor)
{
    m_loaded = true;
    m_anchorDeviceMs = storedMs(anchor, "device_ms");
    const std::int64_t nowMs = unixMs(m_wallClock());
    const auto reading = stopwatch();
    const std::int64_t lastWall =
        storedMs(offlineClock, "wall_ms").value_or(storedMs(anchor, "device_ms").value_or(nowMs));
    const std::int64_t carried = storedMs(offlineClock, "elapsed_ms").value_or(0);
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
    const auto anchor = co_await readAnchor();
    if (!anchor)
        co_return std::nullopt;
    co_await load();
    co_return offlineAt(stopwatch());
}

QCoro::Task<std::optional<DateTime>> TrustedClock::now()
{
    const auto anchor = co_await readAnchor();
    if (!anchor)
        co_return std::nullopt;
    const auto serverMs = storedMs(anchor, "server_ms");
    if (!serverMs)
        throw std::runtime_error("The stored time anchor has no server time");
    co_await load();
    co_return atMs(plus(*serverMs, offlineAt(stopwatch()).count()));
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

QCoro::Task<std::optional<ClockChange>> TrustedClock::checkpoint(ChangeWriter alsoStore)
{
    if (m_checkpointing)
        co_return std::nullopt;
    const Raised checkpointing(m_checkpointing);
    const auto anchor = co_await readAnchor();
    if (!anchor)
        co_return std::nullopt;
    co_await load();
    const std::int64_t nowMs = unixMs(m_wallClock());
    const auto reading = stopwatch();
    const std::optional<ClockChange> found = changeSinceLastCheckpoint(nowMs, reading);
    const auto serverMs = storedMs(anchor, "server_ms");
    const std::optional<DateTime> trustedNow =
        serverMs ? std::optional(atMs(plus(*serverMs, offlineAt(reading).count()))) : std::nullopt;
    const Json offline = offlineClockValue(offlineAt(reading), nowMs);
    const auto base = m_lastCheckpointReading;
    const bool reportsPending = m_pendingChange.has_value();
    const auto store = [&, anchorDeviceMs = m_anchorDeviceMs](Transaction& tx) {
        // An anchor committed after this value was computed has stored its own, newer one.
        if (storedMs(DeviceValueAccess::jsonValue(tx, DeviceKeys::timeAnchor), "device_ms") ==
            anchorDeviceMs)
            DeviceValueAccess::setJson(tx, DeviceKeys::offlineClock, offline);
        if (found && alsoStore)
            alsoStore(tx, *found, trustedNow);
        tx.afterCommit([this, reportsPending, base, nowMs, reading] {
            if (reportsPending)
                m_pendingChange.reset();
            // An anchor committed meanwhile has set a newer checkpoint of its own.
            if (m_lastCheckpointReading == base) {
                m_lastCheckpointWallMs = nowMs;
                m_lastCheckpointReading = reading;
            }
        });
    };
    co_await m_database.transaction(store);
    co_return found;
}

} // namespace pos::app
