/*
 * Checks the database schema from two sides: what a file of an older schema becomes when it is
 * opened, and how triggers keep the catalogue and sales searches in step with their tables.
 * Upgrade tests build an old file through a raw connection, open it as an AppDatabase, mostly with
 * a hook that collects the upgrade's statements, and compare rows, keys and statements with the
 * expected steps. The SearchNames tests load catalogueRows into the fixture's database and change
 * it statement by statement. Both sides share the row constants and the reading helpers, so a
 * changed constant moves the expectations of many tests.
 */
#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "tests/pos_app/data/old_schemas.h"
#include "tests/support/database_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <map>
#include <set>

namespace pos::app {
namespace {

using namespace pos::test;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Pair;

// The set drops the order of creation, so tests compare names alone. SQLite also lists objects it
// makes itself, such as the tables behind a full-text index, which is why table and index checks
// ask for a superset.
std::set<std::string> schemaNames(SqliteConnection& c, const char* type)
{
    std::set<std::string> names;
    auto statement = c.prepare("SELECT name FROM sqlite_master WHERE type = ?");
    statement.bind(1, std::string_view(type));
    while (statement.step())
        names.insert(statement.text(0));
    return names;
}

// Gives each column as one text of its six properties, for example
// "13|next_attempt_at|INTEGER|0|null|0|". The leading cid is the column's position, so two tables
// compare equal only with their columns in the same order. A table that does not exist gives an
// empty list, not an error.
std::vector<std::string> columnsOf(SqliteConnection& c, const std::string& table)
{
    std::vector<std::string> columns;
    auto statement =
        c.prepare("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    statement.bind(1, std::string_view(table));
    while (statement.step()) {
        std::string column;
        for (int i = 0; i < 6; ++i)
            column += sqlValueText(statement.value(i)) + "|";
        columns.push_back(column);
    }
    return columns;
}

using SearchRows = std::vector<std::pair<std::string, std::string>>;

// Sorted by the texts and not by rowid, so the result stays the same when an upgrade or a trigger
// gives a row another key. searchRowsInKeyOrder is the counterpart for tests about keys.
SearchRows searchRows(SqliteConnection& c)
{
    SearchRows rows;
    for (const auto& row :
         customSelect(c, "SELECT name, sku FROM catalog_search ORDER BY name, sku"))
        rows.emplace_back(row.read<std::string>("name"), row.read<std::string>("sku"));
    return rows;
}

// The variants cover the naming cases: v1 has a name and an SKU, v2 neither, v3 a name alone, and
// v4 points to product p9, which is not inserted. In an empty table v1 to v4 get rowids 1 to 4,
// and the tests about keys count on those numbers.
const std::vector<std::string> catalogueRows = {
    "INSERT INTO products (id, name, tax_inclusive, is_active, approval_status) "
    "VALUES ('p1', 'Paracetamol', 1, 1, 'approved'), ('p2', 'Soap', 0, 1, 'approved')",
    "INSERT INTO variants (id, product_id, name, sku, price, is_active) VALUES "
    "('v1', 'p1', '500mg', 'PAR500', 250, 1), ('v2', 'p1', NULL, NULL, 100, 1), "
    "('v3', 'p2', 'Bar', NULL, 90, 1), ('v4', 'p9', 'Orphan', 'ORPH', 10, 1)",
};

// The search rows of catalogueRows: every variant whose product exists.
const SearchRows catalogueSearch = {
    {"Paracetamol ", ""}, {"Paracetamol 500mg", "PAR500"}, {"Soap Bar", ""}};

// Sales of both sources, a number in each held by both.
const std::vector<std::string> salesRows = {
    "INSERT INTO sales (id, number, shift_id, staff_id, occurred_at, device_time, subtotal, "
    "discount_total, tax_total, total, change_given) VALUES "
    "('l1', 'R1-000001', 'shift', 'u', 1, 1, 0, 0, 0, 0, 0), "
    "('l2', 'R1-000002', 'shift', 'u', 2, 2, 0, 0, 0, 0, 0)",
    "INSERT INTO store_sales (id, number, register_name, occurred_at, total, voided, document) "
    "VALUES ('l2', 'R1-000002', 'Back', 2, 0, 0, '{}'), ('s1', 'B1-000001', 'Back', 3, 0, 0, '{}')",
};

// Each sales search's numbers by rowid, as "table:number".
std::vector<std::string> salesSearchRows(SqliteConnection& c)
{
    // The rowid is the search's key, so this order shows whether the keys run newest first.
    std::vector<std::string> rows;
    for (const char* table : {"sales_search", "store_sales_search"}) {
        auto statement = c.prepare(std::string("SELECT number FROM ") + table + " ORDER BY rowid");
        while (statement.step())
            rows.push_back(std::string(table) + ":" + statement.text(0));
    }
    return rows;
}

// In each search the newest sale comes first: l2 at second 2 before l1 at second 1, then s1 at
// second 3 before the store's l2 at second 2. R1-000002 stands twice because both sources hold
// that sale.
const std::vector<std::string> salesSearch = {"sales_search:R1-000002", "sales_search:R1-000001",
                                              "store_sales_search:B1-000001",
                                              "store_sales_search:R1-000002"};

// Builds a file of the given schema: the statements of version 1, the later additions, then rows,
// then the version number. The rows go in last so that the old triggers fill the old searches,
// under the old keys the upgrade has to replace.
void writeOldFile(const std::filesystem::path& file, int version)
{
    auto c = openRaw(file);
    auto statements = schemaVersion1();
    if (version >= 4)
        for (auto& s : schemaVersion4Additions())
            statements.push_back(s);
    if (version >= 5)
        for (auto& s : schemaVersion5Additions())
            statements.push_back(s);
    // Equality, because schema 7 has its own form of the sales search: with both, the same search
    // would be created twice.
    if (version == 6)
        for (auto& s : schemaVersion6Additions())
            statements.push_back(s);
    // Schemas 7 to 9 share one form of the sales search. From 10 on the file has the current one,
    // so no upgrade step for it is expected.
    if (version >= 7)
        for (auto& s : version >= 10 ? salesSearchStatements() : schemaVersion7SalesSearch())
            statements.push_back(s);
    // Schema 5 already brought a catalogue search, which has to go before another form can take
    // its name. Schema 8 has a form of its own, 9 and 10 share one, and 11 and later have the
    // current one.
    if (version >= 8) {
        for (auto& s : dropCatalogSearchStatements())
            statements.push_back(s);
        const auto search = version == 8 ? schemaVersion8CatalogueSearch()
            : version < 11               ? schemaVersion9CatalogueSearch()
                                         : catalogSearchStatements();
        for (auto& s : search)
            statements.push_back(s);
    }
    // Schema 12 gives a wider index the same name, so the narrow one belongs to schema 11 alone.
    if (version == 11)
        statements.push_back(schemaVersion11ProductsById());
    if (version >= 12)
        for (auto& s : listingIndexStatements())
            statements.push_back(s);
    for (const auto& s : statements)
        c.exec(s);
    for (const auto& s : catalogueRows)
        c.exec(s);
    // A file of schema 1 gets no sales, so its sales search is expected to be empty after the
    // upgrade.
    if (version >= 3)
        for (const auto& s : salesRows)
            c.exec(s);
    c.exec("PRAGMA user_version = " + std::to_string(version));
}

// Runs fn through the database and waits for its result. The wait is what lets callers capture
// locals by reference. An exception from the upgrade or from fn reaches the caller, which
// FailedUpgradeLeavesTheFileUntouched relies on.
template <class F>
auto onWorker(AppDatabase& db, F fn)
{
    return awaitTask(db.run(std::move(fn)));
}

// Taken from the generated list, so a new table is looked for without a change here; only the
// count of 26 in NewFileHasEveryTableIndexAndTrigger has to follow.
std::set<std::string> allTableNames()
{
    std::set<std::string> names;
    for (const TableInfo* t : GeneratedDatabase::allTables())
        names.insert(t->name);
    return names;
}

// The statements of the steps, one after the other.
std::vector<std::string> inTurn(std::initializer_list<std::vector<std::string>> steps)
{
    // The result is compared one to one with the statements an upgrade ran, so callers have to
    // pass the steps in the order in which the upgrade takes them.
    std::vector<std::string> statements;
    for (const auto& step : steps)
        statements.insert(statements.end(), step.begin(), step.end());
    return statements;
}

// The steps for a file that already has a catalogue search: its rows get new keys by dropping the
// search and making it anew. A file of schema 4 has no search to drop and runs the creating
// statements alone.
std::vector<std::string> rekeyedCatalogueSearch()
{
    return inTurn({dropCatalogSearchStatements(), catalogSearchStatements()});
}

// What every file before schema 12 gains: the listing's covering indexes, the narrower product
// index that its opens made replaced.
std::vector<std::string> listingIndexes()
{
    // The narrow and the wide index share a name, so the drop has to come first. IF EXISTS lets
    // the same statement run on files that never had the index.
    return inTurn({{"DROP INDEX IF EXISTS products_sellable_by_id"}, listingIndexStatements()});
}

// What every file of schemas 4 to 12 gains last: who approved a cash movement (older files make
// the table with it).
std::vector<std::string> cashApprover()
{
    return {R"(ALTER TABLE "cash_movements" ADD COLUMN "approver_id" TEXT NULL)"};
}

// The catalogue search's rows in the order of their keys, each with the id of the variant its
// key stands for.
std::vector<std::string> searchRowsInKeyOrder(SqliteConnection& c)
{
    // The join turns each key back into a variant's rowid, so a row whose key leads to no variant
    // is missing here without an error. v2 has no name of its own, so its text is "Paracetamol
    // v2" with two blanks: one ends the search name, one stands before the id.
    std::vector<std::string> rows;
    auto statement =
        c.prepare("SELECT cs.name, v.id FROM catalog_search cs JOIN variants v ON v.rowid = " +
                  catalogSearchVariantRow("cs.rowid") + " ORDER BY cs.rowid");
    while (statement.step())
        rows.push_back(statement.text(0) + " " + statement.text(1));
    return rows;
}

// Compared for equality, so a trigger left over fails as well as a missing one. The catalogue
// search needs triggers on variants and on products because its names are made from both; each
// sales search follows one table.
const std::set<std::string> searchTriggers = {
    "catalog_search_variant_insert", "catalog_search_variant_update",
    "catalog_search_variant_delete", "catalog_search_product_insert",
    "catalog_search_product_update", "catalog_search_product_delete",
    "sales_search_insert",           "sales_search_update",
    "sales_search_delete",           "store_sales_search_insert",
    "store_sales_search_update",     "store_sales_search_delete"};

std::set<std::string> searchTables()
{
    return {"catalog_search", "sales_search", "store_sales_search"};
}

// An upgraded file of the current schema, with the search rows of catalogueRows and salesRows.
void expectUpgradedSearches(SqliteConnection& c)
{
    EXPECT_EQ(c.firstInt64("PRAGMA user_version"), currentSchemaVersion);
    EXPECT_EQ(schemaNames(c, "trigger"), searchTriggers);
    EXPECT_EQ(searchRows(c), catalogueSearch);
    EXPECT_EQ(salesSearchRows(c), salesSearch);
}

TEST(Schema, NewFileHasEveryTableIndexAndTrigger)
{
    DatabaseFolder folder;
    auto db = folder.open();
    onWorker(*db, [](SqliteConnection& c) {
        auto tables = allTableNames();
        EXPECT_EQ(tables.size(), 26u);
        tables.merge(searchTables());
        EXPECT_THAT(schemaNames(c, "table"), IsSupersetOf(tables));
        EXPECT_THAT(
            schemaNames(c, "index"),
            IsSupersetOf({"barcodes_code", "outbox_state", "products_name", "variants_product",
                          "products_sellable_by_id", "stock_levels_quantity"}));
        EXPECT_EQ(schemaNames(c, "trigger"), searchTriggers);
        EXPECT_EQ(c.firstInt64("PRAGMA user_version"), currentSchemaVersion);
        // SQLite keeps this setting per connection and not in the file, so it has to be switched
        // on at each opening, whether the file is new or upgraded.
        EXPECT_EQ(c.firstInt64("PRAGMA foreign_keys"), 1);
    });
}

TEST(Schema, UpgradesVersion1FileAndFillsTheSearch)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 1);
    auto db = folder.open();
    onWorker(*db, [](SqliteConnection& c) {
        EXPECT_EQ(c.firstInt64("PRAGMA user_version"), currentSchemaVersion);
        EXPECT_EQ(c.firstInt64("PRAGMA foreign_keys"), 1);
        auto tables = allTableNames();
        tables.merge(searchTables());
        EXPECT_THAT(schemaNames(c, "table"), IsSupersetOf(tables));
        EXPECT_EQ(schemaNames(c, "trigger"), searchTriggers);
        // Column positions start at 0, so this is the 14th column; in schema 1 the table has 13,
        // as FailedUpgradeLeavesTheFileUntouched checks.
        EXPECT_EQ(columnsOf(c, "outbox").back(), "13|next_attempt_at|INTEGER|0|null|0|");
        EXPECT_EQ(columnsOf(c, "sales").back(), "15|quotation_id|TEXT|0|null|0|");
        EXPECT_EQ(searchRows(c), catalogueSearch);
        EXPECT_TRUE(salesSearchRows(c).empty());
    });
}

TEST(Schema, UpgradesVersion4FileWithTheSearchOnly)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 4);
    // Declared before db and so destroyed after it: the hook's reference stays valid for as long
    // as db lives. The list is compared only after onWorker has returned, when the upgrade is
    // done.
    std::vector<std::string> ran;
    auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
    onWorker(*db, [](SqliteConnection& c) {
        EXPECT_EQ(c.firstInt64("PRAGMA user_version"), currentSchemaVersion);
        EXPECT_EQ(searchRows(c), catalogueSearch);
        EXPECT_EQ(salesSearchRows(c), salesSearch);
    });
    // A file of schema 4 has neither search, so both are created with no drop before them and
    // filled from the rows already there.
    EXPECT_EQ(ran,
              inTurn({catalogSearchStatements(), salesSearchStatements(), listingIndexes(),
                      cashApprover()}));
}

TEST(Schema, UpgradesVersion5FileWithTheSalesSearchFilledFromItsSales)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 5);
    std::vector<std::string> ran;
    auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
    onWorker(*db, expectUpgradedSearches);
    // The sales search is new to this file, while the catalogue search exists and is rekeyed.
    EXPECT_EQ(ran,
              inTurn({salesSearchStatements(), rekeyedCatalogueSearch(), listingIndexes(),
                      cashApprover()}));
}

// Schema 6 keyed each sales number by its sale's rowid, schemas 7 to 9 oldest first; the upgrade
// keys them newest first: the newest local sale (at second 2, rowid 2) has the smallest key.
TEST(Schema, UpgradesVersion6To9FilesRekeyingTheSalesSearchNewestFirst)
{
    // largestKey proves that the file has the old keys before it is opened. In schemas 7 and 9 a
    // key is the sale's second shifted by 31 bits with the rowid below: second 2 and rowid 2 give
    // 2 * 2147483648 + 2 = 4294967298.
    const struct {
        int version;
        std::int64_t largestKey; // of the old search
        std::vector<std::string> catalogueSteps;
    } files[] = {{6, 2, rekeyedCatalogueSearch()},
                 {7, (2LL << 31) | 2, rekeyedCatalogueSearch()},
                 {9, (2LL << 31) | 2, rekeyedCatalogueSearch()}};
    for (const auto& file : files) {
        SCOPED_TRACE(file.version);
        DatabaseFolder folder;
        writeOldFile(folder.file(), file.version);
        // The raw connection is a temporary that ends with this statement, before the upgrade
        // opens the same file.
        ASSERT_EQ(openRaw(folder.file()).firstInt64("SELECT max(rowid) FROM sales_search"),
                  file.largestKey);
        std::vector<std::string> ran;
        auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
        onWorker(*db, [](SqliteConnection& c) {
            EXPECT_EQ(schemaNames(c, "trigger"), searchTriggers);
            EXPECT_EQ(salesSearchRows(c), salesSearch);
            // The newest sale, at second 2, has 4294967296 - 2 = 4294967294 above the low 31 bits.
            // The older one, at second 1, has 4294967295 there, so its key is larger and comes
            // second.
            EXPECT_EQ(c.firstInt64("SELECT min(rowid) FROM sales_search"),
                      ((4294967296LL - 2) << 31) | 2);
        });
        EXPECT_EQ(ran,
                  inTurn({dropSalesSearchStatements(), salesSearchStatements(), file.catalogueSteps,
                          listingIndexes(), cashApprover()}));
    }
}

// Schemas 5 to 7 keyed each catalogue search row by its variant's rowid, schema 8 by its product's
// name; both held every variant with a product. The upgrade keeps the sellable ones alone, keyed
// in the order of their products' names and with their categories.
TEST(Schema, UpgradesVersion7And8FilesKeepingOnlySellableVariantsInTheSearchInNameOrder)
{
    // Both largest keys belong to v7, the variant added last, at rowid 7. In schema 8 the four
    // bytes of the name fill bits 31 to 62, so the sign bit stays clear whatever the name.
    const struct {
        int version;
        std::int64_t largestKey; // of the old search
    } files[] = {{7, 7},
                 {8, // "Soap" above the rowid of its inactive variant
                  (std::int64_t{'S'} << 55) | (std::int64_t{'o'} << 47) |
                      (std::int64_t{'a'} << 39) | (std::int64_t{'p'} << 31) | 7}};
    for (const auto& [version, largestKey] : files) {
        SCOPED_TRACE(version);
        DatabaseFolder folder;
        writeOldFile(folder.file(), version);
        {
            auto old = openRaw(folder.file());
            // These rows are what the new search has to leave out: the product of v5 is pending,
            // the product of v6 is inactive, and v7 is inactive itself.
            old.exec("INSERT INTO products (id, name, category_id, tax_inclusive, is_active, "
                     "approval_status) VALUES ('p3', 'Pending', 'c', 1, 1, 'pending'), "
                     "('p4', 'Retired', 'c', 1, 0, 'approved')");
            old.exec("INSERT INTO variants (id, product_id, name, price, is_active) VALUES ('v5', "
                     "'p3', 'Box', 1, 1), ('v6', 'p4', 'Box', 1, 1), ('v7', 'p2', 'Off', 1, 0)");
            // Six of the seven variants: the old triggers took in all but v4, whose product does
            // not exist.
            ASSERT_EQ(old.firstInt64("SELECT count(*) FROM catalog_search"), 6);
            ASSERT_EQ(old.firstInt64("SELECT max(rowid) FROM catalog_search"), largestKey);
        }
        std::vector<std::string> ran;
        auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
        onWorker(*db, [](SqliteConnection& c) {
            expectUpgradedSearches(c);
            EXPECT_EQ(searchRowsInKeyOrder(c),
                      (std::vector<std::string>{"Paracetamol 500mg v1", "Paracetamol  v2",
                                                "Soap Bar v3"}));
        });
        EXPECT_EQ(ran,
                  inTurn({dropSalesSearchStatements(), salesSearchStatements(),
                          rekeyedCatalogueSearch(), listingIndexes(), cashApprover()}));
    }
}

// Schemas 9 and 10 did not tell plain texts from the rest in their keys: the upgrade keys their
// rows again (a file of schema 10 needs nothing else).
TEST(Schema, UpgradesVersion10FileTellingPlainSearchRowsByTheirKeys)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 10);
    // The same query runs on the old and the upgraded file. It counts no row before and all three
    // after, since the names and SKUs of catalogueRows are printable ASCII.
    const std::string plainRows =
        "SELECT count(*) FROM catalog_search WHERE " + catalogSearchIsPlain("rowid");
    ASSERT_EQ(openRaw(folder.file()).firstInt64(plainRows), 0);
    std::vector<std::string> ran;
    auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
    onWorker(*db, [&plainRows](SqliteConnection& c) {
        expectUpgradedSearches(c);
        EXPECT_EQ(
            searchRowsInKeyOrder(c),
            (std::vector<std::string>{"Paracetamol 500mg v1", "Paracetamol  v2", "Soap Bar v3"}));
        EXPECT_EQ(c.firstInt64(plainRows), 3);
    });
    EXPECT_EQ(ran, inTurn({rekeyedCatalogueSearch(), listingIndexes(), cashApprover()}));
}

// The columns of an index, in order.
std::vector<std::string> indexColumns(SqliteConnection& c, const std::string& index)
{
    // seqno is the column's place in the index. The order is part of the check because a lookup
    // uses an index from its leading columns on.
    std::vector<std::string> columns;
    auto statement = c.prepare("SELECT name FROM pragma_index_info(?) ORDER BY seqno");
    statement.bind(1, std::string_view(index));
    while (statement.step())
        columns.push_back(statement.text(0));
    return columns;
}

// Schema 11 opened with the product index by id of its reads; the upgrade widens it to the columns
// a listing reads and indexes each variant's stock with its quantity.
TEST(Schema, UpgradesVersion11FileWithTheListingsCoveringIndexes)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 11);
    {
        auto old = openRaw(folder.file());
        // Shows that the old index stands under the same name with two columns, so the check after
        // the upgrade proves that it was replaced.
        ASSERT_EQ(indexColumns(old, "products_sellable_by_id"),
                  (std::vector<std::string>{"id", "category_id"}));
    }
    std::vector<std::string> ran;
    auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
    onWorker(*db, [](SqliteConnection& c) {
        expectUpgradedSearches(c);
        // An index that holds each column a query reads lets SQLite answer without going to the
        // table's row. A column the listing comes to read would have to be added here too.
        EXPECT_EQ(indexColumns(c, "products_sellable_by_id"),
                  (std::vector<std::string>{"id", "category_id", "name", "tax_id", "tax_inclusive",
                                            "is_active", "approval_status"}));
        EXPECT_EQ(indexColumns(c, "stock_levels_quantity"),
                  (std::vector<std::string>{"variant_id", "quantity"}));
    });
    EXPECT_EQ(ran, inTurn({listingIndexes(), cashApprover()}));
}

TEST(Schema, UpgradesVersion12FileWithTheCashMovementsApprover)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 12);
    // The second insert names no columns and gives seven values, so it works only on a table
    // without approver_id.
    openRaw(folder.file())
        .exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
              "VALUES ('s1', 'a1', 1, 'u1', 0, 1);"
              "INSERT INTO cash_movements VALUES ('m1', 's1', 'u1', 'cash_out', 5, 'bank', 2)");
    std::vector<std::string> ran;
    auto db = folder.open("vantaro.db", {[&](std::string_view s) { ran.emplace_back(s); }});
    onWorker(*db, [](SqliteConnection& c) {
        expectUpgradedSearches(c);
        // ADD COLUMN leaves NULL in the rows already there; ifnull turns it into a text that can
        // be compared.
        EXPECT_EQ(c.firstText("SELECT ifnull(approver_id, 'none') FROM cash_movements"), "none");
    });
    // Schema 12 already has the current searches and listing indexes, so the new column is the one
    // step left.
    EXPECT_EQ(ran, cashApprover());
}

// Every table of a new file has exactly the columns of the same table upgraded from schema 1.
TEST(Schema, NewAndUpgradedFilesHaveTheSameColumns)
{
    DatabaseFolder folder;
    writeOldFile(folder.file("old.db"), 1);
    auto upgraded = folder.open("old.db");
    auto created = folder.open("new.db");
    for (const TableInfo* table : GeneratedDatabase::allTables()) {
        SCOPED_TRACE(table->name);
        const auto name = table->name;
        // columnsOf includes each column's position, so a column that an upgrade appends has to
        // come last in a new file too. For a table that is missing it gives an empty list; that
        // the tables exist is checked by the tests above.
        EXPECT_EQ(onWorker(*upgraded, [&](SqliteConnection& c) { return columnsOf(c, name); }),
                  onWorker(*created, [&](SqliteConnection& c) { return columnsOf(c, name); }));
    }
}

// Steps and version share one transaction: a failing step leaves the old file as it was.
TEST(Schema, FailedUpgradeLeavesTheFileUntouched)
{
    DatabaseFolder folder;
    writeOldFile(folder.file(), 1);
    // The hook stops the upgrade by throwing. The quotes are part of the searched text, so it
    // reacts to the quoted table name and not to the bare word.
    auto failOnReturns = [](std::string_view statement) {
        if (statement.find("\"returns\"") != std::string_view::npos)
            throw std::runtime_error("stopped in the upgrade");
    };
    auto db = folder.open("vantaro.db", {failOnReturns});
    // open itself is expected to return: the failed upgrade shows at the first use, and the query
    // plays no part in it.
    EXPECT_THROW(onWorker(*db, [](SqliteConnection& c) { return c.firstInt64("SELECT 1"); }),
                 std::runtime_error);
    // The database is closed before a raw connection reads what the upgrade left in the file.
    awaitTask(db->close());
    auto c = openRaw(folder.file());
    EXPECT_EQ(c.firstInt64("PRAGMA user_version"), 1);
    // A kept step would show here as a new table, or below as a 14th column of outbox.
    EXPECT_EQ(schemaNames(c, "table").count("held_sales"), 0u);
    EXPECT_EQ(columnsOf(c, "outbox").size(), 13u);
}

// Starts each test from catalogueRows, so the searches are filled by the current triggers and not
// by an upgrade.
class SearchNames : public DatabaseTest {
protected:
    void SetUp() override
    {
        read([](SqliteConnection& c) {
            for (const auto& s : catalogueRows)
                c.exec(s);
        });
    }
    SearchRows search()
    {
        return read([](SqliteConnection& c) { return searchRows(c); });
    }
    // Changes go through read as well, which hands the lambda a connection that can write. sql can
    // be captured by reference because read returns only once the lambda has run.
    void exec(std::string sql)
    {
        read([&](SqliteConnection& c) { c.exec(sql); });
    }
};

// The search name is the product's name, a blank and the variant's name. The blank stays when the
// variant has no name, so queries and expectations have to count on it.
TEST_F(SearchNames, VariantWithoutNameOrSkuTakesTheProductNameAndATrailingBlank)
{
    EXPECT_EQ(search(), catalogueSearch);
}

// One product update has to rewrite the rows of both v1 and v2, while v3 of the other product
// stays as it is.
TEST_F(SearchNames, ProductRenameReachesEveryVariant)
{
    exec("UPDATE products SET name = 'Panadol' WHERE id = 'p1'");
    EXPECT_EQ(search(),
              (SearchRows{{"Panadol ", ""}, {"Panadol 500mg", "PAR500"}, {"Soap Bar", ""}}));
}

TEST_F(SearchNames, ChangesToTheSearchAreNoticedUnderItsOwnName)
{
    std::vector<TableSet> notices;
    auto subscription =
        db().onTablesChanged([&](const TableSet& tables) { notices.push_back(tables); });
    exec("UPDATE products SET name = 'Panadol' WHERE id = 'p1'");
    // The statement names products alone; catalog_search is written by a trigger. Both come in a
    // single notice, so a listener that watches only the search still hears of a product's rename.
    EXPECT_THAT(notices, ElementsAre(TableSet{"catalog_search", "products"}));
}

TEST_F(SearchNames, VariantChangesAndDeletesFollow)
{
    exec("UPDATE variants SET name = 'Liquid', sku = 'SL' WHERE id = 'v3'");
    exec("DELETE FROM variants WHERE id = 'v1'");
    EXPECT_EQ(search(), (SearchRows{{"Paracetamol ", ""}, {"Soap Liquid", "SL"}}));
}

// v4 has been in variants since SetUp and gets its search row when p9 arrives. Deleting p1 takes
// v1 and v2 out of the search but not out of variants, so the count stays at four.
TEST_F(SearchNames, VariantWaitsForItsProductAndLeavesWithIt)
{
    exec("INSERT INTO products (id, name, tax_inclusive, is_active, approval_status) "
         "VALUES ('p9', 'Late', 1, 1, 'approved')");
    EXPECT_THAT(search(), ::testing::Contains(Pair("Late Orphan", "ORPH")));
    exec("DELETE FROM products WHERE id = 'p1'");
    EXPECT_EQ(search(), (SearchRows{{"Late Orphan", "ORPH"}, {"Soap Bar", ""}}));
    EXPECT_EQ(
        read([](SqliteConnection& c) { return c.firstInt64("SELECT count(*) FROM variants"); }), 4);
}

// The pull replaces the store's sales by deleting every row and upserting the new ones.
TEST_F(SearchNames, SalesSearchFollowsInsertsUpdatesAndDeletesOfBothSources)
{
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
         "VALUES ('shift', 'a', 1, 'u', 0, 1)");
    for (const auto& s : salesRows)
        exec(s);
    // Subscribed once the rows are in, so the rename below gives the first notice. It is checked
    // before the later statements add theirs.
    std::vector<TableSet> notices;
    auto subscription =
        db().onTablesChanged([&](const TableSet& tables) { notices.push_back(tables); });
    exec("UPDATE sales SET number = 'R1-RENAMED' WHERE id = 'l1'");
    EXPECT_THAT(notices, ElementsAre(TableSet{"sales", "sales_search"}));
    exec("DELETE FROM sales WHERE id = 'l2'");
    // SQLite still deletes row by row without a WHERE clause when the table has delete triggers,
    // so each sale's search entry goes too.
    exec("DELETE FROM store_sales");
    exec("INSERT INTO store_sales (id, number, register_name, occurred_at, total, voided, "
         "document) VALUES ('s2', 'B2-000001', 'Back', 4, 0, 0, '{}') ON CONFLICT (id) DO UPDATE "
         "SET number = excluded.number");
    // The id is already there, so this insert takes the update path: B2-000002 has to replace
    // B2-000001 in the search and not stand beside it.
    exec("INSERT INTO store_sales (id, number, register_name, occurred_at, total, voided, "
         "document) VALUES ('s2', 'B2-000002', 'Back', 4, 0, 0, '{}') ON CONFLICT (id) DO UPDATE "
         "SET number = excluded.number");
    EXPECT_EQ(
        read([](SqliteConnection& c) { return salesSearchRows(c); }),
        (std::vector<std::string>{"sales_search:R1-RENAMED", "store_sales_search:B2-000002"}));
}

// A sale's key holds the seconds from its time to 2^32 above its rowid, so the index lists the
// newest first in ascending order; a time or rowid the key cannot hold is keyed by the negated
// rowid, and a changed time moves the key.
TEST_F(SearchNames, SalesSearchKeysRunInTimeOrder)
{
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
         "VALUES ('shift', 'a', 1, 'u', 0, 1)");
    // Rowids run from 1 for a to 7 for g, and the times sit around the limits. f leaves 1 above
    // its rowid, the smallest value in range. e, at 0, would need 4294967296 there, which shifted
    // by 31 bits is 2^63, too large for a signed 64-bit key. d and g lie outside the range as
    // well.
    exec("INSERT INTO sales (id, number, shift_id, staff_id, occurred_at, device_time, subtotal, "
         "discount_total, tax_total, total, change_given) VALUES "
         "('a', 'A', 'shift', 'u', 300, 0, 0, 0, 0, 0, 0), "
         "('b', 'B', 'shift', 'u', 100, 0, 0, 0, 0, 0, 0), "
         "('c', 'C', 'shift', 'u', 200, 0, 0, 0, 0, 0, 0), "
         "('d', 'D', 'shift', 'u', -1, 0, 0, 0, 0, 0, 0), "
         "('e', 'E', 'shift', 'u', 0, 0, 0, 0, 0, 0, 0), "
         "('f', 'F', 'shift', 'u', 4294967295, 0, 0, 0, 0, 0, 0), "
         "('g', 'G', 'shift', 'u', 4294967296, 0, 0, 0, 0, 0, 0)");
    const auto keys = [this] {
        return read([](SqliteConnection& c) {
            std::vector<std::string> rows;
            // Keys in range come first, ascending, then the negated rowids by size: -4, -5 and -7
            // read as D 4, E 5 and G 7. A time is read back from the upper part of its key: a has
            // 4294966996 there, and 4294967296 less that is 300.
            auto statement =
                c.prepare("SELECT rowid, number FROM sales_search ORDER BY rowid < 0, abs(rowid)");
            while (statement.step())
                rows.push_back(statement.text(1) + " " +
                               (statement.int64(0) < 0 ? std::to_string(-statement.int64(0))
                                                       : "at " +
                                        std::to_string(4294967296 - (statement.int64(0) >> 31))));
            return rows;
        });
    };
    EXPECT_THAT(
        keys(),
        ElementsAre("F at 4294967295", "A at 300", "C at 200", "B at 100", "D 4", "E 5", "G 7"));
    // b moves within the range, ahead of a. g comes into the range and has to give up its negated
    // key.
    exec("UPDATE sales SET occurred_at = 400 WHERE id = 'b'");
    exec("UPDATE sales SET occurred_at = 250 WHERE id = 'g'");
    EXPECT_THAT(keys(),
                ElementsAre("F at 4294967295", "B at 400", "A at 300", "G at 250", "C at 200",
                            "D 4", "E 5"));
}

// A search row's key holds its product name's first four bytes above its variant's rowid, so the
// index runs in name order whatever order the rows came in; names that share those bytes tie
// on them. A rename moves the keys; a rowid the key cannot hold is keyed by its negation.
TEST_F(SearchNames, CatalogueSearchKeysRunInProductNameOrder)
{
    // Soap and Soapy share their first four bytes, so their order falls to the rowids, 3 before 7.
    // A has fewer than four bytes and comes before Aspirin. In UTF-8 É starts with a byte above
    // ASCII, so Éclair comes after Zinc.
    exec("INSERT INTO products (id, name, tax_inclusive, is_active, approval_status) VALUES "
         "('p3', 'Aspirin', 1, 1, 'approved'), ('p4', 'Zinc', 1, 1, 'approved'), "
         "('p5', 'Soapy', 1, 1, 'approved'), ('p6', 'Éclair', 1, 1, 'approved'), "
         "('p7', 'A', 1, 1, 'approved')");
    exec("INSERT INTO variants (id, product_id, name, price, is_active) VALUES "
         "('v5', 'p4', 'Big', 1, 1), ('v6', 'p3', 'Small', 1, 1), ('v7', 'p5', NULL, 1, 1), "
         "('v8', 'p6', NULL, 1, 1), ('v9', 'p7', 'x', 1, 1)");
    // Has to be the last insert: SQLite gives a new row the largest rowid plus one, so variants
    // added after this one would get rowids beyond the key's range too.
    exec("INSERT INTO variants (rowid, id, product_id, name, price, is_active) VALUES "
         "(4194304, 'v-far', 'p3', 'Far', 1, 1)");
    const auto rows = [this] {
        return read([](SqliteConnection& c) { return searchRowsInKeyOrder(c); });
    };
    // v-far leads the list although A sorts before Aspirin, because its negated key is below the
    // others.
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"Aspirin Far v-far", "A x v9", "Aspirin Small v6",
                                        "Paracetamol 500mg v1", "Paracetamol  v2", "Soap Bar v3",
                                        "Soapy  v7", "Zinc Big v5", "Éclair  v8"}));
    exec("UPDATE products SET name = 'Banana' WHERE id = 'p4'");
    exec("UPDATE variants SET product_id = 'p4' WHERE id = 'v7'");
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"Aspirin Far v-far", "A x v9", "Aspirin Small v6",
                                        "Banana Big v5", "Banana  v7", "Paracetamol 500mg v1",
                                        "Paracetamol  v2", "Soap Bar v3", "Éclair  v8"}));
    // v-far has to be found under its negated key, and v5 under the key that the rename gave it.
    exec("DELETE FROM variants WHERE id IN ('v-far', 'v5')");
    exec("DELETE FROM products WHERE id = 'p1'");
    EXPECT_EQ(rows(),
              (std::vector<std::string>{"A x v9", "Aspirin Small v6", "Banana  v7", "Soap Bar v3",
                                        "Éclair  v8"}));
    // Counts the rows without the join of searchRowsInKeyOrder, which would hide a row left behind
    // under a key that fits no variant.
    EXPECT_EQ(search().size(), 5u);
}

// A variant is searched while it and its product are active and the product approved: every
// change that makes it sellable or not adds or removes its row, and its category moves its key.
TEST_F(SearchNames, OnlySellableVariantsAreSearchedAndTheirKeysCarryTheirCategory)
{
    // Each searched variant with the category bits its key carries and those of its category.
    const auto categoryBits = [this] {
        return read([](SqliteConnection& c) {
            std::map<std::string, std::pair<std::int64_t, std::int64_t>> bits;
            // The shift brings the category to the low end of the key and the mask keeps its eight
            // bits. A row left under an old category would show two different numbers.
            auto statement = c.prepare(
                "SELECT v.id, (cs.rowid >> " + std::to_string(catalogSearchCategoryShift) +
                ") & 255, " + catalogSearchCategoryOf("p.category_id") +
                " FROM catalog_search cs JOIN variants v ON v.rowid = " +
                catalogSearchVariantRow("cs.rowid") + " JOIN products p ON p.id = v.product_id");
            while (statement.step())
                bits[statement.text(0)] = {statement.int64(1), statement.int64(2)};
            return bits;
        });
    };
    const SearchRows withoutSoap = {{"Paracetamol ", ""}, {"Paracetamol 500mg", "PAR500"}};
    const SearchRows withoutV1 = {{"Paracetamol ", ""}, {"Soap Bar", ""}};
    // Each change starts from what the one before it left. Soap's product becomes active but
    // pending in one statement, so its row returns only with the approval. v1 is still inactive
    // when p1 gets a category and stays out, and so does v4, whose product p9 arrives rejected.
    const struct {
        const char* change;
        SearchRows rows;
    } changes[] = {
        {"UPDATE variants SET is_active = 0 WHERE id = 'v3'", withoutSoap},
        {"UPDATE variants SET is_active = 1 WHERE id = 'v3'", catalogueSearch},
        {"UPDATE products SET is_active = 0 WHERE id = 'p2'", withoutSoap},
        {"UPDATE products SET is_active = 1, approval_status = 'pending' WHERE id = 'p2'",
         withoutSoap},
        {"UPDATE products SET approval_status = 'approved' WHERE id = 'p2'", catalogueSearch},
        {"UPDATE products SET category_id = 'Syrup' WHERE id = 'p2'", catalogueSearch},
        {"UPDATE variants SET is_active = 0 WHERE id = 'v1'", withoutV1},
        {"UPDATE products SET category_id = 'Cream', name = 'Paracetamol' WHERE id = 'p1'",
         withoutV1},
        {"INSERT INTO products (id, name, tax_inclusive, is_active, approval_status) VALUES "
         "('p9', 'Late', 1, 1, 'rejected')",
         withoutV1},
        {"UPDATE products SET category_id = NULL WHERE id = 'p2'", withoutV1},
    };
    for (const auto& [change, rows] : changes) {
        SCOPED_TRACE(change);
        exec(change);
        EXPECT_EQ(search(), rows);
        for (const auto& [variant, bits] : categoryBits())
            EXPECT_EQ(bits.first, bits.second) << variant;
    }
    const auto [syrup, none] = read([](SqliteConnection& c) {
        return std::pair(c.firstInt64("SELECT " + catalogSearchCategoryOf("'Syrup'")),
                         c.firstInt64("SELECT " + catalogSearchCategoryOf("NULL")));
    });
    // If both gave the same bits, the comparisons in the loop would hold even for a key that
    // ignored the category. The last change took the category from p2, so v3 has to carry the bits
    // of none.
    EXPECT_NE(syrup, none);
    EXPECT_EQ(categoryBits().at("v3").first, none);
}

// A search row's key tells whether its texts are plain (printable ASCII, no NUL) through every
// change of its product's or variant's texts, and each change finds the row under its old key.
TEST_F(SearchNames, CatalogueSearchKeysTellPlainTexts)
{
    const auto plainOfV1 = [this] {
        return read([](SqliteConnection& c) {
            return c.firstInt64("SELECT " + catalogSearchIsPlain("cs.rowid") +
                                " FROM catalog_search cs JOIN variants v ON v.rowid = " +
                                catalogSearchVariantRow("cs.rowid") + " WHERE v.id = 'v1'");
        });
    };
    const struct {
        const char* change;
        bool plain;
    } changes[] = {
        {"UPDATE variants SET name = ' !~09azAZ' WHERE id = 'v1'", true},
        {"UPDATE variants SET name = 'Böx' WHERE id = 'v1'", false},
        {"UPDATE variants SET name = 'Box', sku = 'A' || char(0) || 'ibu' WHERE id = 'v1'", false},
        {"UPDATE variants SET sku = 'A' || char(9) || 'B' WHERE id = 'v1'", false},
        {"UPDATE variants SET sku = 'A' || CAST(X'80' AS TEXT) WHERE id = 'v1'", false},
        {"UPDATE variants SET sku = 'A' || CAST(X'C4' AS TEXT) || 'B' WHERE id = 'v1'", false},
        {"UPDATE variants SET sku = NULL WHERE id = 'v1'", true},
        {"UPDATE products SET name = '\u212Aelvin' WHERE id = 'p1'", false},
        {"UPDATE products SET name = 'Kelvin' WHERE id = 'p1'", true},
    };
    for (const auto& [change, plain] : changes) {
        SCOPED_TRACE(change);
        exec(change);
        EXPECT_EQ(plainOfV1(), plain ? 1 : 0);
        // A change that missed the row under its old key would leave it beside the new one and
        // raise the count above three.
        EXPECT_EQ(search().size(), catalogueSearch.size());
    }
}

TEST_F(SearchNames, MatchFindsVariantsBySubstringOfNameOrSku)
{
    // The alias has to be v, since the condition below names "v".rowid in raw SQL.
    const auto v = db().variants().createAlias("v");
    auto find = [&](std::string text) {
        return read([&](SqliteConnection& c) {
            std::vector<std::string> ids;
            // The index's rowid is its own key: the variant's rowid is taken from it.
            const Expr matching{"\"v\".rowid IN (SELECT " + catalogSearchVariantRow("rowid") +
                                    " FROM catalog_search WHERE catalog_search MATCH ?)",
                                {"\"" + text + "\""}};
            for (const auto& row : select(c, v).where(matching).orderBy(v.id()).get())
                ids.push_back(row.id());
            return ids;
        });
    };
    // R50 stands inside the SKU PAR500 of v1, and aceta in the product name that both variants of
    // p1 carry. Orph finds nothing, as v4 has no search row while its product is missing.
    EXPECT_THAT(find("R50"), ElementsAre("v1"));
    EXPECT_THAT(find("aceta"), ElementsAre("v1", "v2"));
    EXPECT_THAT(find("Orph"), ElementsAre());
}

} // namespace
} // namespace pos::app
