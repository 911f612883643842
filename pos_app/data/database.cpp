// The database's worker, its jobs and its change notices.
#include "pos_app/data/database.h"

#include "pos_app/data/database_jobs.h"
#include "pos_app/data/database_worker.h"
#include "pos_app/data/table_writes.h"

#include <sqlcipher/sqlite3.h>

#include <QObject>
#include <QPointer>

#include <atomic>
#include <coroutine>
#include <map>

namespace pos::app {

Subscription& Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        if (m_cancel)
            m_cancel();
        m_cancel = std::exchange(other.m_cancel, nullptr);
    }
    return *this;
}

Subscription::~Subscription()
{
    if (m_cancel)
        m_cancel();
}

namespace {

// The change listeners, on the owning thread. Shared so a Subscription that outlives the
// database cancels harmlessly.
struct Listeners {
    std::map<int, std::function<void(const TableSet&)>> byId;
    int nextId = 0;

    void notify(const TableSet& tables)
    {
        if (tables.empty())
            return;
        auto copy = byId; // a listener may cancel itself or others
        for (auto& [id, listener] : copy)
            if (byId.count(id))
                listener(tables);
    }
};

} // namespace

struct AppDatabase::Impl {
    std::filesystem::path file;
    ConnectionSetup setup;
    SchemaHooks hooks;

    // Owned by the worker thread.
    TableWrites writes; // of every connection opened here, counted by recordWrite
    std::unique_ptr<SqliteConnection> connection;
    bool closed = false;
    TableSet uncommitted; // tables written in the open transaction
    TableSet committed;   // tables of the transactions committed during the current job

    // Owned by the owning thread.
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    std::shared_ptr<Listeners> listeners = std::make_shared<Listeners>();

    DatabaseWorker worker; // last: stopped (after its queue runs) before the rest goes

    SqliteConnection& open();
    void watchWrites(SqliteConnection& c);
    TableSet takeCommitted();

    // SQLite's hooks, called on the worker with this Impl.
    static void recordWrite(void* impl, int, const char*, const char* table, sqlite3_int64);
    static int keepWrites(void* impl);
    static void forgetWrites(void* impl);
};

namespace {

// The search indexes' own storage tables are reported as the index that readers query.
std::string readerTableName(std::string_view table)
{
    for (const std::string_view search : {"catalog_search", "sales_search", "store_sales_search"}) {
        if (table.size() > search.size() && table.substr(0, search.size()) == search &&
            table[search.size()] == '_')
            return std::string(search);
    }
    return std::string(table);
}

// Decrypted pages the connection keeps, in KiB: enough for the catalogue's search indexes
// and the rows a listing reads, so a keystroke search seldom decrypts a page again.
constexpr int pageCacheKiB = 32 * 1024;

SqliteError closedError()
{
    return SqliteError(SQLITE_MISUSE, "The database is closed.");
}

} // namespace

SqliteConnection& AppDatabase::Impl::open()
{
    if (connection)
        return *connection;
    if (closed)
        throw closedError();
    auto opened = SqliteConnection::open(file); // closed again by its destructor on failure
    if (setup)
        setup(opened);
    migrateSchema(opened, hooks);
    addReadIndexes(opened);
    // Only outside a transaction does this take effect, so after the schema's COMMIT.
    opened.exec("PRAGMA foreign_keys = ON");
    opened.exec("PRAGMA cache_size = -" + std::to_string(pageCacheKiB));
    writes.countFor(opened);
    watchWrites(opened);
    connection = std::make_unique<SqliteConnection>(std::move(opened));
    return *connection;
}

void AppDatabase::Impl::watchWrites(SqliteConnection& c)
{
    sqlite3_update_hook(c.handle(), recordWrite, this);
    sqlite3_commit_hook(c.handle(), keepWrites, this);
    sqlite3_rollback_hook(c.handle(), forgetWrites, this);
}

void AppDatabase::Impl::recordWrite(void* impl, int, const char*, const char* table, sqlite3_int64)
{
    auto* target = static_cast<Impl*>(impl);
    std::string name = readerTableName(table);
    target->writes.count(name);
    target->uncommitted.insert(std::move(name));
}

// Runs just before a commit completes; a commit that still failed after it (an I/O error)
// makes a spurious notice at worst, never a lost one.
int AppDatabase::Impl::keepWrites(void* impl)
{
    auto* target = static_cast<Impl*>(impl);
    target->committed.merge(target->uncommitted);
    target->uncommitted.clear();
    return 0; // let the commit go on
}

// Only the rolled-back transaction's writes: earlier commits of the same job stay noticed.
void AppDatabase::Impl::forgetWrites(void* impl)
{
    static_cast<Impl*>(impl)->uncommitted.clear();
}

TableSet AppDatabase::Impl::takeCommitted()
{
    return std::exchange(committed, {});
}

namespace {

std::atomic<int> liveDatabases{0};

} // namespace

AppDatabase::AppDatabase(std::filesystem::path file, ConnectionSetup setup, SchemaHooks hooks)
    : GeneratedDatabase(this), m_impl(std::make_unique<Impl>())
{
    ++liveDatabases;
    m_impl->file = std::move(file);
    m_impl->setup = std::move(setup);
    m_impl->hooks = std::move(hooks);
}

AppDatabase::~AppDatabase()
{
    Impl* impl = m_impl.get();
    impl->worker.post([impl] { impl->connection.reset(); });
    // The worker is joined when m_impl goes, after this body.
    --liveDatabases;
}

int AppDatabase::liveCount()
{
    return liveDatabases;
}

void DatabaseJobs::submit(AppDatabase& database, Work work,
                          std::function<void(std::exception_ptr)> done)
{
    AppDatabase::Impl* impl = database.m_impl.get();
    QPointer<QObject> context = impl->context.get();
    auto listeners = impl->listeners;
    impl->worker.post([impl, context, listeners, work = std::move(work), done = std::move(done)] {
        auto callbacks = std::make_shared<UiCallbacks>();
        std::exception_ptr error;
        try {
            work(impl->open(), *callbacks);
        } catch (...) {
            error = std::current_exception();
        }
        auto committed = std::make_shared<TableSet>(impl->takeCommitted());
        QMetaObject::invokeMethod(
            context,
            [callbacks, committed, listeners, done, error] {
                for (auto& callback : *callbacks)
                    callback();
                listeners->notify(*committed);
                if (done)
                    done(error);
            },
            Qt::QueuedConnection);
    });
}

namespace {

// Submits the job when the caller suspends; the caller resumes on the owning thread.
struct JobAwaiter {
    JobAwaiter(AppDatabase& target, DatabaseJobs::Work job) : database(target), work(std::move(job))
    {
    }

    AppDatabase& database;
    DatabaseJobs::Work work;
    std::exception_ptr error;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        DatabaseJobs::submit(database, std::move(work), [this, handle](std::exception_ptr e) {
            error = e;
            handle.resume();
        });
    }
    void await_resume() const
    {
        if (error)
            std::rethrow_exception(error);
    }
};

} // namespace

QCoro::Task<> AppDatabase::runJob(std::function<void(SqliteConnection&)> work)
{
    co_await JobAwaiter{*this,
                        [&work](SqliteConnection& c, DatabaseJobs::UiCallbacks&) { work(c); }};
}

QCoro::Task<> AppDatabase::runTransactionJob(std::function<void(Transaction&)> body)
{
    co_await JobAwaiter{*this,
                        [&body](SqliteConnection& c, DatabaseJobs::UiCallbacks& uiCallbacks) {
                            DatabaseJobs::runTransaction(c, uiCallbacks, [&](Transaction& tx) {
                                body(tx);
                                return true;
                            });
                        }};
}

QCoro::Task<bool> AppDatabase::transactionIf(std::function<bool(SqliteConnection&)> check,
                                             std::function<void(Transaction&)> body)
{
    bool committed = false;
    co_await JobAwaiter{*this, [&](SqliteConnection& c, DatabaseJobs::UiCallbacks& uiCallbacks) {
                            committed = DatabaseJobs::runTransaction(c, uiCallbacks,
                                                                     [&](Transaction& transaction) {
                                                                         if (!check(transaction))
                                                                             return false;
                                                                         body(transaction);
                                                                         return true;
                                                                     });
                        }};
    co_return committed;
}

QCoro::Task<> AppDatabase::close()
{
    struct CloseAwaiter {
        Impl* impl;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            QPointer<QObject> context = impl->context.get();
            Impl* target = impl;
            target->worker.post([target, context, handle] {
                target->connection.reset();
                target->closed = true;
                target->uncommitted.clear();
                target->committed.clear();
                QMetaObject::invokeMethod(
                    context, [handle] { handle.resume(); }, Qt::QueuedConnection);
            });
        }
        void await_resume() const noexcept {}
    };
    co_await CloseAwaiter{m_impl.get()};
}

Subscription AppDatabase::onTablesChanged(std::function<void(const TableSet&)> listener)
{
    auto listeners = m_impl->listeners;
    const int id = listeners->nextId++;
    listeners->byId.emplace(id, std::move(listener));
    std::weak_ptr<Listeners> weak = listeners;
    return Subscription([weak, id] {
        if (auto alive = weak.lock())
            alive->byId.erase(id);
    });
}

bool DatabaseJobs::runTransaction(SqliteConnection& connection, UiCallbacks& uiCallbacks,
                                  const std::function<bool(Transaction&)>& body)
{
    Transaction transaction(connection);
    connection.exec("BEGIN IMMEDIATE");
    bool committing = false;
    try {
        committing = body(transaction);
        connection.exec(committing ? "COMMIT" : "ROLLBACK");
    } catch (...) {
        connection.rollbackQuietly();
        uiCallbacks = std::move(transaction.m_afterRollback);
        throw;
    }
    uiCallbacks = std::move(committing ? transaction.m_afterCommit : transaction.m_afterRollback);
    return committing;
}

} // namespace pos::app
