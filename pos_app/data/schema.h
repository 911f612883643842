// The database schema: its version, the create and upgrade steps, and the catalogue search index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class SqliteConnection;

constexpr int currentSchemaVersion = 13;

// Test seam: called before each statement of the create and upgrade steps (a test can stop the
// process there, or throw to make the step fail).
struct SchemaHooks {
    std::function<void(std::string_view statement)> beforeStatement;
};

// Brings the file to the current schema: the create step for version 0, the upgrade blocks
// for 1 to 11, nothing for the current version. The steps and the user_version write share one
// transaction, so a crash or failure leaves the file exactly as it was. Throws for a newer file.
void migrateSchema(SqliteConnection& connection, const SchemaHooks& hooks = {});

// The statements of each step, in the order they run.
std::vector<std::string> createStatements();
std::vector<std::string> upgradeStatements(int fromVersion);
// The catalogue's full-text index of the sellable variants' names and SKUs (catalog_search), kept
// in step by triggers and filled from the rows already there: a variant is in it while it and
// its product are active and the product approved. A search row's rowid runs in the order of
// its product's name and carries its category: catalogSearchKey.
std::vector<std::string> catalogSearchStatements();
// Removes the catalogue search of schemas 5 to 10.
std::vector<std::string> dropCatalogSearchStatements();

// A variant's search row in the catalogue's full-text index: the first four bytes of its
// product's name, then eight bits of its product's category, then whether its texts are plain,
// then its rowid,
// (leading bytes << catalogSearchLeadShift) | (category bits << catalogSearchCategoryShift) |
// (plain << catalogSearchRowBits) | rowid, so the index hands its matches over in the order of
// their products' names, save among names that share those bytes, and a category's matches are
// told from the rest by their keys alone but for the few other categories of the same bits. Plain
// texts (the product's name, the variant's name and SKU) hold printable ASCII alone, no NUL: the
// index folds their case as LIKE does, so a LIKE of printable ASCII text matches them exactly
// where the index does. A variant whose rowid does not fit below them is keyed by its negated
// rowid and read apart. SQLite numbers rows from 1 up, and nothing here sets a variant's rowid.
constexpr int catalogSearchRowBits = 22;
constexpr std::int64_t catalogSearchRowMask = (std::int64_t{1} << catalogSearchRowBits) - 1;
constexpr int catalogSearchCategoryShift = catalogSearchRowBits + 1;
constexpr int catalogSearchCategoryBits = 8;
constexpr int catalogSearchLeadShift = catalogSearchCategoryShift + catalogSearchCategoryBits;
// SQL of the key, of a product name, its category id, a variant rowid, the variant's name and its
// SKU given as SQL.
std::string catalogSearchKey(const std::string& productName, const std::string& categoryId,
                             const std::string& variantRow, const std::string& variantName,
                             const std::string& sku);
// SQL that is true when the search row (given as SQL) is of plain texts.
std::string catalogSearchIsPlain(const std::string& searchRow);
// SQL of the variant rowid a search row (given as SQL) stands for.
std::string catalogSearchVariantRow(const std::string& searchRow);
// SQL of the category bits of a category id (given as SQL; NULL for none), as keys carry them.
std::string catalogSearchCategoryOf(const std::string& categoryId);
// SQL that is true when a search row (given as SQL) may be of the category whose bits (given as
// SQL) are these: its key carries them, or it is keyed apart.
std::string catalogSearchMayBeOf(const std::string& searchRow, const std::string& categoryBits);
// The sales history's index of sale numbers, one per source (sales_search, store_sales_search),
// kept in step with its table by triggers and filled from the rows already there. An index
// row's rowid is a key newest first, ((2^32 - occurred_at) << 31) | rowid of its sale, or -rowid
// for a sale whose time or rowid does not fit in it.
std::vector<std::string> salesSearchStatements();
// Removes the indexes of schemas 6 to 9 (keyed by the source's rowid alone, then oldest first).
std::vector<std::string> dropSalesSearchStatements();

// The indexes a listing reads its matches' products (by id, sellable) and stock levels (by
// variant) from, each entry holding the columns listed, so a match costs one seek in each rather
// than an index entry and a table row. Every stock write updates its entry as well.
std::vector<std::string> listingIndexStatements();

// Indexes that only make reads faster, made at every open when missing, after the schema
// step and in one transaction. They are not part of the versioned schema: a file with or
// without them holds the same data for every reader.
std::vector<std::string> readIndexStatements();
void addReadIndexes(SqliteConnection& connection);

} // namespace pos::app
