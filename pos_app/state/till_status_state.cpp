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

const StreamProvider<std::vector<SyncProblem>>
    syncProblemsProvider([](Ref ref, StreamSink<std::vector<SyncProblem>> sink) -> QCoro::Task<> {
        const auto services = co_await ref.future(posServicesProvider);
        auto& db = services->database();
        followQuery(ref, sink, db, readsTables(db.outbox()), [&db](SqliteConnection& c) {
            const auto& outbox = db.outbox();
            const auto rows =
                select(c, outbox)
                    .where(isIn(outbox.state(),
                                std::vector<std::string>{"review", "rejected", "failed"}))
                    .orderBy(desc(outbox.seq()))
                    .get();
            std::vector<SyncProblem> problems;
            problems.reserve(rows.size());
            for (const auto& row : rows)
                problems.push_back({row.seq(), row.type(), row.state(), row.lastCode(),
                                    row.nextAttemptAt(), row.payload()});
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
