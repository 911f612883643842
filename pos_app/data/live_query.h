// Queries that rerun when a commit changes a table they read; the screens' state keeps one per
// list it shows.
#pragma once

#include "pos_app/data/database.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace pos::app {

// The names of the tables a live query reads: readsTables(db.sales(), db.saleVoids()).
template <class... Tables>
TableSet readsTables(const Tables&... tables)
{
    return TableSet{tables.actualTableName()...};
}

// Runs its query once on creation and again whenever a COMMIT changed one of the tables it
// reads. Changes that arrive while it runs make it run once more afterwards. Results arrive
// on the owning thread; none arrive after the live query is destroyed.
class LiveQueryBase {
public:
    virtual ~LiveQueryBase();
    LiveQueryBase(const LiveQueryBase&) = delete;
    LiveQueryBase& operator=(const LiveQueryBase&) = delete;

protected:
    LiveQueryBase(AppDatabase& database, TableSet tables);
    void start();
    // Submits one run; finished() must be called on the owning thread when it is done.
    virtual void submitRun() = 0;
    // Runs query on the worker, then done on the owning thread with its error (or null).
    void submit(std::function<void(SqliteConnection&)> query,
                std::function<void(std::exception_ptr)> done);
    void finished();

    AppDatabase& m_database;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    void tablesChanged(const TableSet& changed);
    void runNow();

    TableSet m_tables;
    Subscription m_subscription;
    bool m_running = false;
    bool m_stale = false;
};

template <class R>
class LiveQuery : public LiveQueryBase {
public:
    using Query = std::function<R(SqliteConnection&)>;

    LiveQuery(AppDatabase& database, TableSet tables, Query query,
              std::function<void(const R&)> onResult,
              std::function<void(std::exception_ptr)> onError = {})
        : LiveQueryBase(database, std::move(tables)),
          m_query(std::make_shared<Query>(std::move(query))), m_onResult(std::move(onResult)),
          m_onError(std::move(onError))
    {
        start();
    }

private:
    void submitRun() override
    {
        auto result = std::make_shared<std::optional<R>>();
        submit([query = m_query, result](SqliteConnection& c) { result->emplace((*query)(c)); },
               [this, alive = m_alive, result](std::exception_ptr error) {
                   if (!*alive)
                       return;
                   // Copies: the consumer may destroy this live query from inside its callback.
                   if (error) {
                       if (auto onError = m_onError)
                           onError(error);
                   } else {
                       auto onResult = m_onResult;
                       onResult(**result);
                   }
                   if (*alive)
                       finished();
               });
    }

    std::shared_ptr<Query> m_query;
    std::function<void(const R&)> m_onResult;
    std::function<void(std::exception_ptr)> m_onError;
};

// watch(db, readsTables(db.outbox()), [&](SqliteConnection& c) { return select(c,
// db.outbox()).get(); },
//       [](const auto& rows) { ... });
template <class F, class OnResult>
auto watch(AppDatabase& database, TableSet tables, F query, OnResult onResult,
           std::function<void(std::exception_ptr)> onError = {})
{
    using R = std::invoke_result_t<F&, SqliteConnection&>;
    return std::make_unique<LiveQuery<R>>(database, std::move(tables), std::move(query),
                                          std::move(onResult), std::move(onError));
}

} // namespace pos::app
