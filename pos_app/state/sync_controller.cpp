// The till's sync scheduler.
#include "pos_app/state/sync_controller.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/detached_task.h"
#include "pos_app/state/device_stage.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/sync/sync_pusher.h"

#include <QDateTime>
#include <QDebug>
#include <nlohmann/json.hpp>

#include <array>

namespace pos::app {
namespace {

using std::chrono::milliseconds;

// Matched by exact text in blockFor(). "unauthenticated" is not among them because blockFor()
// derives it from the error's kind, not from a code.
constexpr std::array blockingCodes = {
    "activation_epoch_mismatch", "device_not_activated", "device_inactive", "device_revoked",
    "device_not_associated",     "register_inactive",    "register_in_use",
};
constexpr const char* revoked = "device_revoked";

// Runs a task nobody awaits; its unexpected failure goes to the log of unhandled errors. Once
// the controller is gone its services close too, and what a closed database then answers is
// the shutdown's echo, not an error.
void detach(QCoro::Task<> task, std::shared_ptr<bool> alive)
{
    // The flag is read when the failure is reported, not when the task starts. stopIfGone() throws
    // only once the flag is false, so a ProviderDisposed from it ends here without a log line.
    startDetached(std::move(task), [alive = std::move(alive)](const std::string& what) {
        if (*alive)
            qWarning() << "sync: unhandled error:" << what.c_str();
    });
}

// One pull step of a run: true when it read a list only in part.
using PullStep = QCoro::Task<bool> (*)(DeviceService&);

// The member pointer is a template argument, so each instantiation is a plain function that fits
// PullStep and the table in pull(). The false result means such a step never marks the run's lists
// as cut.
template <QCoro::Task<> (DeviceService::*pull)()>
QCoro::Task<bool> wholeStep(DeviceService& device)
{
    co_await (device.*pull)();
    co_return false;
}

template <QCoro::Task<ListsRead> (DeviceService::*pull)()>
QCoro::Task<bool> listStep(DeviceService& device)
{
    co_return co_await (device.*pull)() == ListsRead::cut;
}

// A stored block of the wrong shape reads as none here, the same as no block. run() therefore also
// tests for the bare presence of the value before it pulls.
std::optional<std::string> blockedCode(const std::optional<nlohmann::ordered_json>& blocked)
{
    if (!blocked || !blocked->is_object())
        return std::nullopt;
    const auto code = blocked->find("code");
    if (code == blocked->end() || !code->is_string())
        return std::nullopt;
    return code->get<std::string>();
}

std::optional<DateTime> parseIsoTime(const std::string& text)
{
    // Text without a UTC offset is taken as local time. Text that does not parse gives none, and
    // refreshCounts() then leaves the shown lastSync as it was.
    const auto time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return DateTime(milliseconds(time.toMSecsSinceEpoch()));
}

// Called after each wait of the controller's work: the controller may have been disposed
// meanwhile, and the work then ends there, before it touches the controller again.
void stopIfGone(const std::shared_ptr<bool>& alive)
{
    if (!*alive)
        throw ProviderDisposed();
}

} // namespace

std::optional<std::string> blockFor(const ApiException& error)
{
    // The code goes before the kind: a forbidden error with "register_in_use" blocks with that
    // code, while a forbidden one with an unlisted code, or with none, falls through to
    // "device_revoked".
    if (const auto& code = error.code()) {
        for (const char* blocking : blockingCodes)
            if (*code == blocking)
                return *code;
    }
    if (error.kind() == ApiErrorKind::forbidden)
        return revoked;
    if (error.kind() == ApiErrorKind::unauthenticated)
        return "unauthenticated";
    return std::nullopt;
}

const NotifierProvider<SyncController> syncControllerProvider;

// The clocks, timers and back-off must be read before anything is scheduled or started, since the
// callbacks and tasks use them. The default status returned here is filled in later by the
// detached count and till check; the first timed run comes after `rhythm`.
SyncStatus SyncController::build()
{
    m_timers = ref().read(timersProvider);
    m_wall = ref().read(wallClockProvider);
    m_monotonic = ref().read(monotonicClockProvider);
    m_backoff.emplace(ref().read(backoffProvider));
    schedule(rhythm);
    m_checkTimer = m_timers->periodic(checkInterval, [this] { detach(checkTill(), m_alive); });
    ref().onDispose([this] {
        m_runTimer.reset();
        m_checkTimer.reset();
    });
    detach(
        [](SyncController& self) -> QCoro::Task<> {
            // Copied into the coroutine's own frame before the first wait: `self` is only a
            // reference and may dangle afterwards, while this flag can still be read.
            const auto alive = self.m_alive;
            auto services = co_await self.services();
            if (*alive)
                co_await self.refreshCounts(*services);
        }(*this),
        m_alive);
    detach(checkTill(), m_alive);
    return {};
}

QCoro::Task<std::shared_ptr<PosServices>> SyncController::services()
{
    return ref().readFuture(posServicesProvider);
}

QCoro::Task<> SyncController::syncNow(bool manual)
{
    const auto alive = m_alive;
    const auto services = co_await this->services();
    if (!*alive)
        co_return;
    // From this test to setting m_running there is no wait, so two calls that both waited for the
    // services cannot both start a run. A manual call also only leaves its request here.
    if (m_running) {
        m_pushAsked = true;
        co_return;
    }
    if (!manual && untilNextAttempt())
        co_return;
    m_running = true;
    setState(state().copyWith({.syncing = true}));

    // The error is kept and thrown again at the end, because the closing steps must still clear
    // m_running and re-arm the timer, and a catch block cannot co_await.
    std::exception_ptr unexpected;
    try {
        const auto end = co_await run(*services);
        stopIfGone(alive);
        // Clean also covers runs that pulled nothing, such as on an unpaired or blocked till, so
        // those reset the back-off too. For End::failed, push() has already called failed().
        if (end == End::clean) {
            m_failures = 0;
            m_nextAttempt.reset();
            setState(state().copyWith({.nextAttempt = std::optional<DateTime>()}));
        }
    } catch (const ApiException& error) {
        // A run that fails after the controller is gone (the till closing) has no one to tell.
        if (*alive)
            failed(error);
    } catch (...) {
        unexpected = std::current_exception();
    }

    if (!*alive)
        co_return;
    m_running = false;
    // With no attempt pending the next run is 60 000 ms away. After a failure the remaining
    // back-off is used instead, be it shorter or longer.
    schedule(untilNextAttempt().value_or(rhythm));
    co_await refreshCounts(*services);
    stopIfGone(alive);
    co_await checkTill();
    stopIfGone(alive);
    setState(state().copyWith({.syncing = false}));
    if (unexpected)
        std::rethrow_exception(unexpected);
}

QCoro::Task<SyncController::End> SyncController::run(PosServices& services)
{
    const auto alive = m_alive;
    // Cleared before the push below, which covers whatever was asked for earlier. Only calls made
    // from here on need another push.
    m_pushAsked = false;
    auto& database = services.database();
    const auto client = co_await services.client();
    if (!client)
        co_return End::clean;
    const auto activation =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::activation));
    if (!activation)
        co_return End::clean;
    // Read before the push because it selects the endpoint.
    const auto blocked = blockedCode(
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::blocked)));
    stopIfGone(alive);
    if (const auto end = co_await push(services, *client, blocked))
        co_return *end;
    if (blocked)
        co_return End::clean;
    // Read again because a block may have been stored while the push was awaited. Only presence
    // counts, so a value that blockedCode() could not read stops the pulls as well.
    const auto blockedSincePush =
        co_await DeviceValueAccess::jsonValue(database, std::string(DeviceKeys::blocked));
    if (blockedSincePush)
        co_return End::clean; // a blocked till only pushes
    stopIfGone(alive);
    co_return co_await pull(services, *client);
}

QCoro::Task<std::optional<SyncController::End>>
SyncController::push(PosServices& services, const ApiClient& client,
                     const std::optional<std::string>& blocked)
{
    const auto alive = m_alive;
    // An empty `blocked` compares unequal to the revoked code, so an unblocked till uses the
    // ordinary endpoint.
    auto outcome = co_await services.pusher().push(
        client, blocked == revoked ? "device/sync/recovery" : "device/sync/push");
    stopIfGone(alive);
    if (!outcome.error)
        co_return std::nullopt;
    const auto code = blockFor(*outcome.error);
    if (code)
        co_await block(services, *code);
    // Example: an unblocked till is answered "device_revoked". The block is stored, the records
    // are made due and a second push goes to recovery. A till already revoked used that endpoint
    // the first time, so it is not tried twice.
    if (code == revoked && blocked != revoked) {
        // Every failed record, the first push's included, goes to the recovery endpoint.
        co_await services.pusher().dueNow();
        outcome = co_await services.pusher().push(client, "device/sync/recovery");
    }
    stopIfGone(alive);
    // This is the second push's outcome if there was one. Any other blocking code still has its
    // error here, so the block is stored and the back-off starts as well.
    if (outcome.error) {
        failed(*outcome.error);
        co_return End::failed;
    }
    co_return code ? std::optional(End::clean) : std::nullopt;
}

QCoro::Task<std::optional<SyncController::End>> SyncController::pushAsked(PosServices& services,
                                                                          const ApiClient& client)
{
    if (!m_pushAsked)
        co_return std::nullopt;
    // Cleared before the push waits, so a call arriving during that push sets it again and gets
    // its own push before the next step.
    m_pushAsked = false;
    co_return co_await push(services, client, std::nullopt);
}

QCoro::Task<SyncController::End> SyncController::pull(PosServices& services,
                                                      const ApiClient& client)
{
    const auto alive = m_alive;
    auto& device = services.device();
    const std::array<std::pair<PullStep, bool>, 6> steps = {{
        {&wholeStep<&DeviceService::bootstrap>, false},
        {&wholeStep<&DeviceService::ensureNumberBlocks>, false},
        {&wholeStep<&DeviceService::pullCatalog>, false},
        // its failures are ignored unless they block
        {&wholeStep<&DeviceService::pullPharmacy>, true},
        {&listStep<&DeviceService::pullHeldSales>, false},
        {&listStep<&DeviceService::pullDocuments>, false},
    }};
    bool listCut = false;
    for (const auto& [step, ignorable] : steps) {
        stopIfGone(alive);
        // A sale made while the pulls run is sent now, not a whole run later.
        if (const auto end = co_await pushAsked(services, client))
            co_return *end;
        std::optional<std::string> code;
        try {
            // The step stands left of the `||` so that it always runs. The other way round, a cut
            // list of held sales would short-circuit and skip the documents pull.
            listCut = co_await step(device) || listCut;
            continue;
        } catch (const ApiException& error) {
            // Three ways on: a blocking code stores the block and ends the run, an ignorable
            // failure goes on to the next step, and anything else reaches syncNow(), which starts
            // the back-off.
            code = blockFor(error);
            if (!code && !ignorable)
                throw;
        }
        stopIfGone(alive);
        if (code) {
            co_await block(services, *code);
            co_return End::clean;
        }
    }
    stopIfGone(alive);
    if (const auto end = co_await pushAsked(services, client))
        co_return *end;
    co_await DeviceValueAccess::removeValue(services.database(),
                                            std::string(DeviceKeys::clockSuspect));
    stopIfGone(alive);
    // Only a run that got through the steps arrives here. One that ended early, even clean, leaves
    // lastSync, offline and listCut as they were.
    setState(state().copyWith({.lastSync = deviceNow(), .offline = false, .listCut = listCut}));
    co_return End::clean;
}

void SyncController::timerFired()
{
    if (m_running)
        return; // the run in progress re-arms the timer when it ends
    if (const auto wait = untilNextAttempt()) {
        schedule(*wait);
        return;
    }
    detach(syncNow(), m_alive);
}

void SyncController::schedule(milliseconds delay)
{
    // Assigning replaces the timer held before, so one run timer at most is owned.
    m_runTimer = m_timers->oneShot(delay, [this] { timerFired(); });
}

// None means an attempt may start now, either because none is set or because its moment has
// passed. With 1 500 microseconds left the result is 2 ms; rounding down would give 1 ms and fire
// early.
std::optional<milliseconds> SyncController::untilNextAttempt() const
{
    if (!m_nextAttempt)
        return std::nullopt;
    const auto now = m_monotonic();
    if (now >= *m_nextAttempt)
        return std::nullopt;
    // Rounded up, so the timer never fires before the moment.
    return std::chrono::ceil<milliseconds>(*m_nextAttempt - now);
}

DateTime SyncController::deviceNow() const
{
    return std::chrono::floor<milliseconds>(m_wall());
}

void SyncController::failed(const ApiException& error)
{
    // Counted before the back-off is asked, so the first failure after a clean run asks for
    // after(1).
    ++m_failures;
    const auto kind = error.kind();
    const bool offline = kind == ApiErrorKind::network || kind == ApiErrorKind::timeout ||
        kind == ApiErrorKind::server;
    const auto delay = m_backoff->after(m_failures);
    // The same delay is put on two clocks: the monotonic one decides when to try, the wall clock
    // only gives the time shown.
    m_nextAttempt = m_monotonic() + delay;
    setState(state().copyWith(
        {.offline = offline, .nextAttempt = std::optional<DateTime>(deviceNow() + delay)}));
}

QCoro::Task<> SyncController::block(PosServices& services, const std::string& code)
{
    // Makes the object {"code": "..."}, the shape blockedCode() reads back.
    const nlohmann::ordered_json value = {{"code", code}};
    const Ref ref = this->ref(); // a copy outlives the controller and knows it is gone
    co_await DeviceValueAccess::setJson(services.database(), std::string(DeviceKeys::blocked),
                                        value);
    // Only after the value is stored, so that a stage worked out anew can find it.
    ref.invalidate(deviceStageProvider);
}

QCoro::Task<> SyncController::refreshCounts(PosServices& services)
{
    struct Counts {
        std::int64_t pending = 0;
        std::int64_t held = 0;
        std::optional<std::string> lastSync;
    };
    // The controller may be disposed while the query runs; its state is gone with it then.
    const auto alive = m_alive;
    // `IS` keeps a failed row without a last_code countable: `=` would give NULL and drop it from
    // both sums. Rows pending, failed without a code, failed as unreadable and rejected give
    // pending 2 and held 2. On an empty outbox sum() is NULL, hence the ifnull.
    const auto counts = co_await services.database().run([](SqliteConnection& c) {
        // A record set aside as unreadable waits for a person, like a held one.
        auto statement = c.prepare(
            "SELECT ifnull(sum(state IN ('pending', 'syncing', 'failed') AND set_aside = 0), 0), "
            "ifnull(sum(state IN ('review', 'rejected') OR set_aside), 0) "
            "FROM (SELECT state, (state = 'failed' AND last_code IS ?) AS set_aside FROM outbox)");
        statement.bind(1, SyncPusher::unreadableCode);
        statement.step();
        return Counts{statement.int64(0), statement.int64(1),
                      DeviceValueAccess::value(c, DeviceKeys::lastSync)};
    });
    if (!*alive)
        co_return;
    SyncStatus::Change change{.pending = counts.pending, .held = counts.held};
    if (counts.lastSync)
        change.lastSync = parseIsoTime(*counts.lastSync);
    setState(state().copyWith(change));
}

QCoro::Task<> SyncController::checkTill()
{
    const auto alive = m_alive;
    const auto services = co_await this->services();
    stopIfGone(alive);
    // An unpaired till has no trusted time and no block: nothing to check.
    const auto client = co_await services->client();
    if (!client || !*alive)
        co_return;
    // Comes before the status is read, so that the status reflects a clock change stored just now.
    co_await services->records().checkClock();
    auto till = co_await TillStatus::of(services->database(), services->clock());
    if (!*alive)
        co_return;
    setState(state().copyWith({.till = std::move(till)}));
}

} // namespace pos::app
