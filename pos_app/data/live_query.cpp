// Live queries: re-run when a commit touched what they read.
#include "pos_app/data/live_query.h"

#include "pos_app/data/database_jobs.h"
#include "pos_core/errors.h"

#include <algorithm>

namespace pos::app {

LiveQueryBase::LiveQueryBase(AppDatabase& database, TableSet tables)
    : m_database(database), m_tables(std::move(tables))
{
}

// Each submitted run holds a copy of this shared flag, so a result that arrives after destruction
// sees false and leaves the object alone.
LiveQueryBase::~LiveQueryBase()
{
    *m_alive = false;
}

// Called from the derived constructor, because submitRun() is still pure virtual while the base is
// being built. Subscribing before the first run means a commit reported during that run marks it
// stale.
void LiveQueryBase::start()
{
    m_subscription =
        m_database.onTablesChanged([this](const TableSet& changed) { tablesChanged(changed); });
    runNow();
}

void LiveQueryBase::tablesChanged(const TableSet& changed)
{
    const bool reads =
        std::any_of(changed.begin(), changed.end(),
                    [this](const std::string& table) { return m_tables.count(table) > 0; });
    if (!reads)
        return;
    // Several changes during one run set the same flag, so three commits lead to one further run,
    // not three.
    if (m_running)
        m_stale = true;
    else
        runNow();
}

void LiveQueryBase::runNow()
{
    // One run at a time: a change during a run only marks the query stale.
    if (m_running)
        throw core::StateError("a live query was run again before its run ended");
    m_running = true;
    m_stale = false;
    submitRun();
}

void LiveQueryBase::submit(std::function<void(SqliteConnection&)> query,
                           std::function<void(std::exception_ptr)> done)
{
    DatabaseJobs::submit(
        m_database,
        [query = std::move(query)](SqliteConnection& c, DatabaseJobs::UiCallbacks&) { query(c); },
        std::move(done));
}

void LiveQueryBase::finished()
{
    if (!m_running)
        throw core::StateError("a live query ended a run it had not started");
    // Cleared before the rerun, since runNow() throws while a run is marked as going on.
    m_running = false;
    if (m_stale)
        runNow();
}

} // namespace pos::app
