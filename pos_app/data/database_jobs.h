// The job machinery under AppDatabase, for the data layer's own sources only.
#pragma once

#include "pos_app/data/database.h"

#include <exception>
#include <functional>
#include <vector>

namespace pos::app {

class DatabaseJobs {
public:
    // Callbacks a job leaves for the owning thread (a transaction's after-commit or
    // after-rollback callbacks).
    using UiCallbacks = std::vector<std::function<void()>>;
    using Work = std::function<void(SqliteConnection&, UiCallbacks& uiCallbacks)>;

    // Posts one job. work runs on the worker with the open connection and may fill
    // uiCallbacks; then, on the owning thread, the callbacks run, the change listeners hear of
    // what was committed, and done gets the error (or null).
    static void submit(AppDatabase& database, Work work,
                       std::function<void(std::exception_ptr)> done);

    // Runs body inside BEGIN IMMEDIATE and commits when it returns true, leaving the
    // transaction's callbacks for the outcome in uiCallbacks; false rolls back, and so does any
    // exception, which is rethrown. Gives whether it committed.
    static bool runTransaction(SqliteConnection& connection, UiCallbacks& uiCallbacks,
                               const std::function<bool(Transaction&)>& body);
};

} // namespace pos::app
