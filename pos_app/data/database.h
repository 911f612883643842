// The till's database handle: one SQLCipher connection on a worker thread, jobs and
// transactions awaited from the UI thread, and the table-change notices live queries follow.
#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_app/data/schema.h"
#include "pos_app/data/sqlite_connection.h"

#include <qcoro/qcorotask.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace pos::app {

// Configures a freshly opened connection (key, journal, sync mode, busy timeout) before the
// schema steps run.
using ConnectionSetup = std::function<void(SqliteConnection&)>;

// Names of the tables that a committed write changed.
using TableSet = std::set<std::string>;

// The open transaction, handed to a transaction's closure. It converts to the connection, so
// helpers that take a SqliteConnection& take it as well.
class Transaction {
public:
    explicit Transaction(SqliteConnection& connection) : m_connection(connection) {}
    Transaction(const Transaction&) = delete;

    SqliteConnection& connection() { return m_connection; }
    operator SqliteConnection&() { return m_connection; }

    // Run on the database's owning (UI) thread once the transaction has committed, before
    // the caller resumes: for in-memory state that mirrors what the transaction stored.
    void afterCommit(std::function<void()> callback)
    {
        m_afterCommit.push_back(std::move(callback));
    }
    // Run on the owning thread once the transaction has rolled back.
    void afterRollback(std::function<void()> callback)
    {
        m_afterRollback.push_back(std::move(callback));
    }

private:
    friend class DatabaseJobs;
    SqliteConnection& m_connection;
    std::vector<std::function<void()>> m_afterCommit;
    std::vector<std::function<void()>> m_afterRollback;
};

// Keeps a change listener registered while it lives.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, nullptr))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

private:
    std::function<void()> m_cancel;
};

// The till's database: one SQLCipher connection owned by a worker thread. Every statement
// runs on that thread, one job at a time, in submission order; the owning (UI) thread awaits
// the results. Table accessors (outbox(), sales(), ...) come from the generated base.
class AppDatabase : public GeneratedDatabase {
public:
    static constexpr int schemaVersion = currentSchemaVersion;

    // Touches no file. The first job opens the file, runs setup, brings the schema up to date
    // (in one transaction with the user_version write), then switches foreign keys on. If any
    // of that throws, that job fails with the error and the connection is closed again; the
    // next job tries again.
    AppDatabase(std::filesystem::path file, ConnectionSetup setup, SchemaHooks hooks = {});
    ~AppDatabase();
    AppDatabase(const AppDatabase&) = delete;
    AppDatabase& operator=(const AppDatabase&) = delete;

    // Runs fn(SqliteConnection&) on the worker; its result or exception reaches the caller.
    template <class F>
    auto run(F fn) -> QCoro::Task<std::invoke_result_t<F&, SqliteConnection&>>;

    // Runs fn inside BEGIN IMMEDIATE ... COMMIT; any exception rolls back and reaches the
    // caller unchanged. fn takes Transaction& (to register callbacks) or SqliteConnection&.
    // fn is synchronous: everything it calls takes the open connection explicitly.
    template <class F>
    auto transaction(F fn);

    // Runs check and then, when it returns true, body inside one BEGIN IMMEDIATE ... COMMIT, in
    // one job: a write whose checks read the database before its rows, without a hop back to
    // this thread between them, and whose reads share the write's transaction. A check that
    // returns false rolls the transaction back (it should have written nothing). Resolves to
    // whether body ran; an exception of either reaches the caller once the transaction has
    // rolled back.
    QCoro::Task<bool> transactionIf(std::function<bool(SqliteConnection&)> check,
                                    std::function<void(Transaction&)> body);

    // Waits until the connection is closed; later jobs fail.
    QCoro::Task<> close();

    // Called on the owning thread after each COMMIT with the tables it changed.
    [[nodiscard]] Subscription onTablesChanged(std::function<void(const TableSet&)> listener);

    // How many databases this process still has. A program waits for zero before it ends, so a
    // worker is not cut off mid-write.
    static int liveCount();

private:
    friend class DatabaseJobs;
    struct Impl;

    // Run on the worker with the open connection; the caller resumes on the owning thread with
    // the job's exception, if any, rethrown.
    QCoro::Task<> runJob(std::function<void(SqliteConnection&)> work);
    QCoro::Task<> runTransactionJob(std::function<void(Transaction&)> body);

    std::unique_ptr<Impl> m_impl;
};

template <class F>
auto AppDatabase::run(F fn) -> QCoro::Task<std::invoke_result_t<F&, SqliteConnection&>>
{
    using R = std::invoke_result_t<F&, SqliteConnection&>;
    if constexpr (std::is_void_v<R>) {
        co_await runJob([&fn](SqliteConnection& c) { fn(c); });
    } else {
        std::optional<R> result;
        co_await runJob([&](SqliteConnection& c) { result.emplace(fn(c)); });
        co_return std::move(*result);
    }
}

template <class F>
auto AppDatabase::transaction(F fn)
{
    constexpr bool takesTransaction = std::is_invocable_v<F&, Transaction&>;
    using Arg = std::conditional_t<takesTransaction, Transaction&, SqliteConnection&>;
    using R = std::invoke_result_t<F&, Arg>;
    return [](AppDatabase* self, F body) -> QCoro::Task<R> {
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
        co_await self->runTransactionJob([&](Transaction& tx) {
            if constexpr (std::is_void_v<R>)
                body(tx);
            else
                result.emplace(body(tx));
        });
        if constexpr (!std::is_void_v<R>)
            co_return std::move(*result);
    }(this, std::move(fn));
}

} // namespace pos::app
