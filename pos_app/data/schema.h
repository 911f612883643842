#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class SqliteConnection;

constexpr int currentSchemaVersion = 7;

// Test seam: called before each statement of the create and upgrade steps (a test can stop the
// process there, or throw to make the step fail).
struct SchemaHooks {
    std::function<void(std::string_view statement)> beforeStatement;
};

// Brings the file to the current schema: the create step for version 0, the upgrade blocks
// for 1 to 6, nothing for the current version. The steps and the user_version write share one
// transaction, so a crash or failure leaves the file exactly as it was. Throws for a newer file.
void migrateSchema(SqliteConnection& connection, const SchemaHooks& hooks = {});

// The statements of each step, in the order they run.
std::vector<std::string> createStatements();
std::vector<std::string> upgradeStatements(int fromVersion);
std::vector<std::string> catalogSearchStatements();
// The sales history's index of sale numbers, one per source (sales_search, store_sales_search),
// kept in step with its table by triggers and filled from the rows already there. An index
// row's rowid is a key in time order, (occurred_at << 31) | rowid of its sale, or -rowid for a
// sale whose time or rowid does not fit in it.
std::vector<std::string> salesSearchStatements();
// Removes the indexes of schema 6, keyed by the source's rowid alone.
std::vector<std::string> dropSalesSearchStatements();

// Indexes that only make reads faster, made at every open when missing, after the schema
// step and in one transaction. They are not part of the versioned schema: a file with or
// without them holds the same data for every reader.
std::vector<std::string> readIndexStatements();
void addReadIndexes(SqliteConnection& connection);

} // namespace pos::app
