#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_app/data/schema.h"
#include "pos_app/data/sqlite_connection.h"

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <exception>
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
    friend class AppDatabase;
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

    // Waits until the connection is closed; later jobs fail.
    QCoro::Task<> close();

    // Called on the owning thread after each COMMIT with the tables it changed.
    [[nodiscard]] Subscription onTablesChanged(std::function<void(const TableSet&)> listener);

    // The job machinery under run() and transaction(). work runs on the worker with the open
    // connection and may fill uiCallbacks; then, on the owning thread, the callbacks run, the
    // change listeners hear of what was committed, and done gets the error (or null).
    using UiCallbacks = std::vector<std::function<void()>>;
    void submit(std::function<void(SqliteConnection&, UiCallbacks& uiCallbacks)> work,
                std::function<void(std::exception_ptr)> done);

private:
    struct Impl;

    struct Awaiter;

    static void runTransaction(SqliteConnection& connection, UiCallbacks& uiCallbacks,
                               const std::function<void(Transaction&)>& body);

    std::unique_ptr<Impl> m_impl;
};

// Submits the job when the caller suspends; the caller resumes on the owning thread.
struct AppDatabase::Awaiter {
    AppDatabase* database;
    std::function<void(SqliteConnection&, UiCallbacks&)> work;
    std::exception_ptr* error;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        database->submit(std::move(work), [handle, error = error](std::exception_ptr e) {
            *error = e;
            handle.resume();
        });
    }
    void await_resume() const noexcept {}
};

template <class F>
auto AppDatabase::run(F fn) -> QCoro::Task<std::invoke_result_t<F&, SqliteConnection&>>
{
    using R = std::invoke_result_t<F&, SqliteConnection&>;
    std::exception_ptr error;
    if constexpr (std::is_void_v<R>) {
        co_await Awaiter{this, [&fn](SqliteConnection& c, UiCallbacks&) { fn(c); }, &error};
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<R> result;
        co_await Awaiter{this, [&](SqliteConnection& c, UiCallbacks&) { result.emplace(fn(c)); },
                         &error};
        if (error)
            std::rethrow_exception(error);
        co_return std::move(*result);
    }
}

template <class F>
auto AppDatabase::transaction(F fn)
{
    constexpr bool takesTransaction = std::is_invocable_v<F&, Transaction&>;
    using Arg = std::conditional_t<takesTransaction, Transaction&, SqliteConnection&>;
    using R = std::invoke_result_t<F&, Arg>;
    return [](AppDatabase* self, F fn) -> QCoro::Task<R> {
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
        auto work = [&](SqliteConnection& c, UiCallbacks& ui) {
            runTransaction(c, ui, [&](Transaction& tx) {
                if constexpr (std::is_void_v<R>)
                    fn(tx);
                else
                    result.emplace(fn(tx));
            });
        };
        co_await Awaiter{self, work, &error};
        if (error)
            std::rethrow_exception(error);
        if constexpr (!std::is_void_v<R>)
            co_return std::move(*result);
    }(this, std::move(fn));
}

} // namespace pos::app
