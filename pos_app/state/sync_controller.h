// The till's sync scheduler and the owner of the app-wide sync status: one run pushes the
// outbox, blocks the till on the server's blocking codes and otherwise pulls the server's data;
// runs come from a one-shot timer re-armed after every run and from the app's calls.
#pragma once

#include "pos_app/api/api_exception.h"
#include "pos_app/platform/clocks.h"
#include "pos_app/platform/timers.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/sync_status.h"
#include "pos_app/sync/backoff.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace pos::app {

class ApiClient;

class PosServices;

// The block code an error stands for: its code when that is one of the blocking codes; else
// "device_revoked" for a forbidden kind, "unauthenticated" for an unauthenticated one; else
// none.
std::optional<std::string> blockFor(const ApiException& error);

class SyncController : public Notifier<SyncStatus> {
public:
    static constexpr std::chrono::milliseconds rhythm{60'000};
    static constexpr std::chrono::milliseconds checkInterval{30'000};

    SyncStatus build() override;
    // One run. A call while a run is going returns at once, but the run pushes again before
    // its next pull step (and at its end), so a record made meanwhile does not wait for the
    // next run; a call that is not manual while the back-off's next attempt is still ahead
    // returns at once too. Fails only with an error that is neither the server's nor the
    // transport's, after the closing steps.
    QCoro::Task<> syncNow(bool manual = false);
    // Stores a clock change the device may have made and refreshes the till status; nothing on
    // an unpaired till.
    QCoro::Task<> checkTill();

private:
    enum class End { clean, failed };
    QCoro::Task<End> run(PosServices& services);
    // The outbox push of a run, to the recovery endpoint while `blocked` is the revoked code;
    // none when the run may go on.
    QCoro::Task<std::optional<End>> push(PosServices& services, const ApiClient& client,
                                         const std::optional<std::string>& blocked);
    QCoro::Task<End> pull(PosServices& services, const ApiClient& client);
    // The push asked for by a call of syncNow while this run went on; none when the run may
    // go on.
    QCoro::Task<std::optional<End>> pushAsked(PosServices& services, const ApiClient& client);
    // The timer's run: one that fires before the next attempt is due arms itself for that
    // moment instead, so the loop never stalls.
    void timerFired();
    void schedule(std::chrono::milliseconds delay);
    void failed(const ApiException& error);
    QCoro::Task<> block(PosServices& services, const std::string& code);
    QCoro::Task<> refreshCounts(PosServices& services);
    QCoro::Task<std::shared_ptr<PosServices>> services();
    std::optional<std::chrono::milliseconds> untilNextAttempt() const;
    DateTime deviceNow() const;

    std::shared_ptr<Timers> m_timers;
    WallClock m_wall;
    MonotonicClock m_monotonic;
    std::optional<Backoff> m_backoff;
    std::unique_ptr<Timer> m_runTimer;
    std::unique_ptr<Timer> m_checkTimer;
    bool m_running = false;
    bool m_pushAsked = false; // syncNow was called while the run went on
    std::int64_t m_failures = 0;
    // The next attempt on the monotonic clock: a wall clock set back cannot hold sync off.
    std::optional<std::chrono::microseconds> m_nextAttempt;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

public:
    ~SyncController() override { *m_alive = false; }
};

extern const NotifierProvider<SyncController> syncControllerProvider;

} // namespace pos::app
