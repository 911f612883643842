// The stored block code, the outbox problems and asking the server about them again.
#include "pos_app/state/till_status_state.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/query.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/state/query_stream.h"
#include "pos_app/state/sync_controller.h"

#include <nlohmann/json.hpp>

namespace pos::app {

namespace {

// A column of a shown row; a value that does not read marks the row unreadable instead of
// failing the whole list.
template <class T>
T shownColumn(const ResultRow& row, std::string_view key, bool& unreadable)
{
    try {
        return row.read<T>(key);
    } catch (const std::runtime_error&) {
        unreadable = true;
        return T{};
    }
}

SyncProblem problemOf(const ResultRow& row)
{
    SyncProblem problem;
    problem.seq = row.read<std::int64_t>("seq");
    problem.type = shownColumn<std::string>(row, "type", problem.unreadable);
    problem.state = shownColumn<std::string>(row, "state", problem.unreadable);
    problem.lastCode =
        shownColumn<std::optional<std::string>>(row, "last_code", problem.unreadable);
    problem.nextAttemptAt =
        shownColumn<std::optional<DateTime>>(row, "next_attempt_at", problem.unreadable);
    problem.payload = shownColumn<std::string>(row, "payload", problem.unreadable);
    return problem;
}

} // namespace

const StreamProvider<std::vector<SyncProblem>>
    syncProblemsProvider([](Ref ref, StreamSink<std::vector<SyncProblem>> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        auto& db = services->database();
        // Only the columns shown: a record set aside because another of its columns does not
        // read must not take the whole list down with it.
        followQuery(ref, sink, db, readsTables(db.outbox()), [](SqliteConnection& c) {
            const auto rows = customSelect(
                c,
                "SELECT seq, type, state, last_code, next_attempt_at, payload FROM outbox "
                "WHERE state IN ('review', 'rejected', 'failed') ORDER BY seq DESC");
            std::vector<SyncProblem> problems;
            problems.reserve(rows.size());
            for (const auto& row : rows)
                problems.push_back(problemOf(row));
            return problems;
        });
    });

const FutureProvider<std::optional<std::string>>
    blockedCodeProvider([](Ref ref) -> QCoro::Task<std::optional<std::string>> {
        const auto services = co_await ref.future(posServicesProvider);
        const auto blocked = co_await DeviceValueAccess::jsonValue(
            services->database(), std::string(DeviceKeys::blocked));
        if (!blocked || !blocked->is_object())
            co_return std::nullopt;
        const auto code = blocked->find("code");
        if (code == blocked->end() || !code->is_string())
            co_return std::nullopt;
        co_return code->get<std::string>();
    });

QCoro::Task<> checkSyncProblemsAgain(Providers& providers)
{
    const auto services = co_await awaitData(providers, posServicesProvider);
    co_await services->pusher().checkAgain();
    co_await providers.notifier(syncControllerProvider).syncNow(true);
}

} // namespace pos::app
