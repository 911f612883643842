// The till's server-anchored clock and its offline reckoning, which survive restarts and notice
// a wall clock set by hand. Every dated write asks it for the time it records.
#pragma once

#include "pos_app/platform/clocks.h"
#include "pos_app/platform/date_time.h"
#include "pos_app/pos/clock_change.h"
#include "pos_core/json.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace pos::app {

class AppDatabase;
class SqliteConnection;
class Transaction;

// The clock's stored values as read: the anchor's server and device times and, until the clock
// has loaded, the stored offline time and the wall time it was stored at. A value absent or
// outside the plausible range is none.
struct ClockReading {
    bool anchored = false;
    std::optional<std::int64_t> serverMs;
    std::optional<std::int64_t> anchorDeviceMs;
    std::optional<std::int64_t> offlineElapsedMs;
    std::optional<std::int64_t> offlineWallMs;
};

// Takes a ClockReading on the database's worker, in any job.
struct ClockReader {
    bool withOfflineClock = false;
    ClockReading operator()(SqliteConnection& connection) const;
};

// A checkpoint worked out but not yet stored, and the trusted and offline time at it.
struct ClockCheckpoint {
    bool anchored = false;
    // False before the first anchor and while another checkpoint is storing: then nothing is
    // stored and no change reported.
    bool storable = false;
    std::optional<ClockChange> change;
    std::optional<DateTime> trustedNow; // none when the stored anchor has no server time
    std::optional<std::chrono::milliseconds> offline;

private:
    friend class TrustedClock;
    std::optional<std::int64_t> anchorDeviceMs;
    std::chrono::microseconds base{0};
    std::int64_t nowMs = 0;
    std::chrono::microseconds reading{0};
    bool reportsPending = false;
};

// Server-anchored time: the server's time at the last anchor plus the monotonic time since,
// carried across restarts. The same reckoning gives how long the till has been offline, and
// checkpoints compare the wall clock with the monotonic clock to notice a clock set by hand.
// One per process; all calls on the database's owning thread.
class TrustedClock {
public:
    static constexpr std::chrono::milliseconds driftTolerance{300'000};

    explicit TrustedClock(AppDatabase& database, WallClock wallClock = systemWallClock(),
                          MonotonicClock monotonicClock = systemMonotonicClock());
    TrustedClock(const TrustedClock&) = delete;
    TrustedClock& operator=(const TrustedClock&) = delete;

    // Stores the anchor and the reset offline time inside the caller's transaction. The clock
    // itself moves only once that transaction commits: a rolled-back pull leaves trusted time
    // and the offline reckoning as they were. A server time outside the years 1970 to 9999 is
    // refused with core::ArgumentError before anything is stored.
    void anchor(Transaction& transaction, std::int64_t serverMs);
    // The same in a transaction of its own.
    QCoro::Task<> anchor(std::int64_t serverMs);

    // None before the first anchor.
    QCoro::Task<std::optional<DateTime>> now();
    QCoro::Task<std::optional<std::chrono::milliseconds>> offlineFor();
    // Stores what a found clock change leaves behind, on the database's worker inside the
    // checkpoint's transaction; it is given the trusted time of the checkpoint (none when the
    // stored anchor has no server time).
    using ChangeWriter = std::function<void(Transaction&, const ClockChange& change,
                                            const std::optional<DateTime>& trustedNow)>;
    // Reports a clock change found since the last checkpoint (or at start-up), storing the
    // offline time and what `alsoStore` writes for the change in one transaction. The clock
    // remembers the checkpoint only once that transaction commits, so a change whose writing
    // failed is found again by the next checkpoint. None, and nothing stored, before the
    // first anchor, and while another checkpoint is still storing (it reports what both would
    // find).
    QCoro::Task<std::optional<ClockChange>> checkpoint(ChangeWriter alsoStore = {});

    // The same checkpoint in steps, for a write that takes the clock's reads in the job of its
    // own reads and its offline-time write in its own transaction: reader() on the owning
    // thread, the reader in the job, reckon() with what it read, then store() in a
    // transaction, or storeAlone() in one of its own.
    ClockReader reader() const { return ClockReader{!m_loaded}; }
    ClockCheckpoint reckon(const ClockReading& reading);
    // The same checkpoint reckoned before anything is read, for a write whose one job reads the
    // stored anchor and then stores the checkpoint in its transaction: finish() completes it
    // there. None when the clock has not loaded yet, while another checkpoint is storing, and
    // when it finds a change; such a write reads first and reckons.
    std::optional<ClockCheckpoint> reckonAhead();
    // On the worker: the trusted time of a checkpoint reckoned ahead, from the anchor just read.
    // False when that is not the anchor the checkpoint was reckoned from (one committed since).
    static bool finish(ClockCheckpoint& checkpoint, const ClockReading& reading);
    void store(Transaction& transaction, const ClockCheckpoint& checkpoint,
               const ChangeWriter& alsoStore);
    QCoro::Task<> storeAlone(ClockCheckpoint checkpoint, ChangeWriter alsoStore);

    // The device's own wall clock, for the device time of records.
    DateTime deviceNow() const;

private:
    std::chrono::microseconds stopwatch() const;
    std::chrono::milliseconds offlineAt(std::chrono::microseconds reading) const;
    // What the clock reckons from, loading it on the first call.
    QCoro::Task<ClockReading> read();
    void applyLoaded(const ClockReading& reading);
    // The trusted time at a stopwatch reading; the anchor must carry its server time.
    DateTime trustedAt(const ClockReading& reading, std::chrono::microseconds at) const;
    std::optional<ClockChange> changeSinceLastCheckpoint(std::int64_t nowMs,
                                                         std::chrono::microseconds reading) const;
    // A checkpoint of the loaded clock now, without its trusted time.
    ClockCheckpoint reckonLoaded();

    AppDatabase& m_database;
    WallClock m_wallClock;
    MonotonicClock m_monotonicClock;
    std::chrono::microseconds m_stopwatchStart;

    bool m_loaded = false;
    std::chrono::milliseconds m_carriedOffline{0}; // offline time before the monotonic base
    std::chrono::microseconds m_monotonicBase{0};
    std::int64_t m_lastCheckpointWallMs = 0;
    std::chrono::microseconds m_lastCheckpointReading{0};
    std::optional<ClockChange> m_pendingChange; // found at load, not yet reported
    bool m_checkpointing = false;
    // The stored anchor the state above reckons from (its device time), so a write computed
    // from this state never lands on top of a newer anchor.
    std::optional<std::int64_t> m_anchorDeviceMs;
};

} // namespace pos::app
