// Each schema version's create and upgrade steps, and the catalogue search index's triggers.
#include "pos_app/data/schema.h"

#include "pos_app/data/generated_tables.h"
#include "pos_app/data/sqlite_connection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace pos::app {

namespace {

const TableInfo& table(std::string_view name)
{
    const auto& tables = GeneratedDatabase::allTables();
    const auto found = std::find_if(tables.begin(), tables.end(),
                                    [&](const TableInfo* t) { return t->name == name; });
    if (found == tables.end())
        throw std::logic_error("no table " + std::string(name));
    return **found;
}

void append(std::vector<std::string>& to, std::vector<std::string> more)
{
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The first four bytes of the text (UTF-8), big-endian, shorter texts padded with zero bytes: an
// integer that orders texts as their BINARY collation does, but for texts that share those bytes.
std::string leadingBytes(const std::string& text)
{
    constexpr int digits = 8;
    const std::string hex = "(hex(substr(" + text + ", 1, 4)) || '00000000')";
    std::string value;
    for (int digit = 0; digit < digits; ++digit)
        value.append(digit == 0 ? "(" : " | ")
            .append("((instr('0123456789ABCDEF', substr(" + hex + ", " + std::to_string(digit + 1) +
                    ", 1)) - 1) << " + std::to_string(4 * (digits - 1 - digit)) + ")");
    return value + ")";
}

// 1 when the texts hold printable ASCII alone: length() stops at a NUL, and GLOB reads any other
// byte as a character outside the range.
std::string plainTexts(const std::string& productName, const std::string& variantName,
                       const std::string& sku)
{
    const std::string texts =
        "(" + productName + " || coalesce(" + variantName + ", '') || coalesce(" + sku + ", ''))";
    return "(CASE WHEN length(" + texts + ") = octet_length(" + texts + ") AND NOT " + texts +
        " GLOB '*[^ -~]*' THEN 1 ELSE 0 END)";
}

// What a search row is made of: the variants the join `from` and `where` select that are
// sellable.
std::string sellableVariants(const std::string& where)
{
    return "FROM variants v JOIN products p ON p.id = v.product_id WHERE " + where +
        " AND v.is_active = 1 AND p.is_active = 1 AND p.approval_status = 'approved'";
}

// A sellable variant's search row: product name, a blank, the variant's name; and its SKU.
std::string searchInsert(const std::string& where)
{
    return "INSERT INTO catalog_search (rowid, name, sku)\nSELECT " +
        catalogSearchKey("p.name", "p.category_id", "v.rowid", "v.name", "v.sku") +
        ", p.name || ' ' || coalesce(v.name, ''), coalesce(v.sku, '')\n" + sellableVariants(where);
}

// Removes the search rows of the variants that `from` selects, keyed under their product's name
// and category and their texts (a variant that was not sellable has none).
std::string searchDelete(const std::string& productName, const std::string& categoryId,
                         const std::string& variant, const std::string& from)
{
    return "DELETE FROM catalog_search WHERE rowid IN (SELECT " +
        catalogSearchKey(productName, categoryId, variant + ".rowid", variant + ".name",
                         variant + ".sku") +
        " FROM " + from + ");\n";
}

std::string salesSearchKey(const std::string& row)
{
    // A key newest first (the seconds from the sale's time to 2^32 above, the source's rowid
    // below), so the index hands its matches over newest first and a search reads a page of
    // them, however old they are; and in ascending order, in which the index walks and seeks
    // several times faster than backwards. A row the key cannot hold that way (a time before
    // 1970 or after 2106, a rowid of 2^31 or more) is keyed by its negated rowid and read apart.
    return "CASE WHEN " + row + ".occurred_at BETWEEN 1 AND 4294967295 AND " + row +
        ".rowid BETWEEN 1 AND 2147483647 THEN ((4294967296 - " + row + ".occurred_at) << 31) | " +
        row + ".rowid ELSE -" + row + ".rowid END";
}

} // namespace

std::string catalogSearchKey(const std::string& productName, const std::string& categoryId,
                             const std::string& variantRow, const std::string& variantName,
                             const std::string& sku)
{
    return "(CASE WHEN " + variantRow + " BETWEEN 1 AND " + std::to_string(catalogSearchRowMask) +
        " THEN (" + leadingBytes(productName) + " << " + std::to_string(catalogSearchLeadShift) +
        ") | (" + catalogSearchCategoryOf(categoryId) + " << " +
        std::to_string(catalogSearchCategoryShift) + ") | (" +
        plainTexts(productName, variantName, sku) + " << " + std::to_string(catalogSearchRowBits) +
        ") | " + variantRow + " ELSE -" + variantRow + " END)";
}

std::string catalogSearchIsPlain(const std::string& searchRow)
{
    return "(" + searchRow + " >= 0 AND (" + searchRow + " >> " +
        std::to_string(catalogSearchRowBits) + ") & 1 = 1)";
}

std::string catalogSearchVariantRow(const std::string& searchRow)
{
    return "(CASE WHEN " + searchRow + " >= 0 THEN " + searchRow + " & " +
        std::to_string(catalogSearchRowMask) + " ELSE -" + searchRow + " END)";
}

std::string catalogSearchCategoryOf(const std::string& categoryId)
{
    // A weighted sum of the first and last four characters and the length: any id spreads over
    // the bits, and ids alike but for a character or two (numbered categories) differ in them.
    std::string sum = "(coalesce(length(" + categoryId + "), 0) * 23";
    const std::pair<int, int> weighted[] = {{1, 1},   {2, 3},   {3, 5},   {4, 7},
                                            {-1, 11}, {-2, 13}, {-3, 17}, {-4, 19}};
    for (const auto& [at, weight] : weighted)
        sum.append(" + coalesce(unicode(substr(" + categoryId + ", " + std::to_string(at) +
                   ", 1)), 0) * " + std::to_string(weight));
    return "(" + sum + ") & " + std::to_string((1 << catalogSearchCategoryBits) - 1) + ")";
}

std::string catalogSearchMayBeOf(const std::string& searchRow, const std::string& categoryBits)
{
    return "(" + searchRow + " < 0 OR ((" + searchRow + " >> " +
        std::to_string(catalogSearchCategoryShift) + ") & " +
        std::to_string((1 << catalogSearchCategoryBits) - 1) + ") = " + categoryBits + ")";
}

std::vector<std::string> catalogSearchStatements()
{
    // The search row of the variant before the change.
    const std::string oldVariantRow =
        searchDelete("p.name", "p.category_id", "old", "products p WHERE p.id = old.product_id");
    // The search rows of the product's variants before the change.
    const std::string oldProductRows =
        searchDelete("old.name", "old.category_id", "v", "variants v WHERE v.product_id = old.id");
    const std::string ofNewVariant = searchInsert("v.rowid = new.rowid") + ";\nEND";
    const std::string ofNewProduct = searchInsert("v.product_id = new.id") + ";\nEND";
    return {
        "CREATE VIRTUAL TABLE catalog_search USING fts5(name, sku, tokenize = 'trigram')",
        "CREATE INDEX IF NOT EXISTS products_name ON products (name)",
        "CREATE INDEX IF NOT EXISTS variants_product ON variants (product_id)",
        "CREATE TRIGGER catalog_search_variant_insert AFTER INSERT ON variants BEGIN\n" +
            ofNewVariant,
        "CREATE TRIGGER catalog_search_variant_update AFTER UPDATE ON variants BEGIN\n" +
            oldVariantRow + ofNewVariant,
        "CREATE TRIGGER catalog_search_variant_delete AFTER DELETE ON variants BEGIN\n" +
            oldVariantRow + "END",
        "CREATE TRIGGER catalog_search_product_insert AFTER INSERT ON products BEGIN\n" +
            searchDelete("new.name", "new.category_id", "v",
                         "variants v WHERE v.product_id = new.id") +
            ofNewProduct,
        "CREATE TRIGGER catalog_search_product_update AFTER UPDATE ON products BEGIN\n" +
            oldProductRows + ofNewProduct,
        "CREATE TRIGGER catalog_search_product_delete AFTER DELETE ON products BEGIN\n" +
            oldProductRows + "END",
        searchInsert("1"),
    };
}

std::vector<std::string> dropCatalogSearchStatements()
{
    std::vector<std::string> statements;
    for (const char* trigger : {"variant_insert", "variant_update", "variant_delete",
                                "product_insert", "product_update", "product_delete"})
        statements.push_back(std::string("DROP TRIGGER catalog_search_") + trigger);
    statements.push_back("DROP TABLE catalog_search");
    return statements;
}

std::vector<std::string> salesSearchStatements()
{
    // One index per source: each is asked only for its own table's rows.
    std::vector<std::string> statements;
    for (const std::string table : {"sales", "store_sales"}) {
        const std::string search = table + "_search";
        const std::string insert = "INSERT INTO " + search + " (rowid, number) VALUES (" +
            salesSearchKey("new") + ", new.number);\n";
        const std::string remove =
            "DELETE FROM " + search + " WHERE rowid = " + salesSearchKey("old") + ";\n";
        statements.push_back("CREATE VIRTUAL TABLE " + search +
                             " USING fts5(number, tokenize = 'trigram')");
        statements.push_back("CREATE TRIGGER " + search + "_insert AFTER INSERT ON " + table +
                             " BEGIN\n" + insert + "END");
        statements.push_back("CREATE TRIGGER " + search + "_update AFTER UPDATE ON " + table +
                             " BEGIN\n" + remove + insert + "END");
        statements.push_back("CREATE TRIGGER " + search + "_delete AFTER DELETE ON " + table +
                             " BEGIN\n" + remove + "END");
        statements.push_back("INSERT INTO " + search + " (rowid, number) SELECT " +
                             salesSearchKey(table) + ", number FROM " + table);
    }
    return statements;
}

std::vector<std::string> dropSalesSearchStatements()
{
    std::vector<std::string> statements;
    for (const std::string search : {"sales_search", "store_sales_search"}) {
        for (const char* trigger : {"_insert", "_update", "_delete"})
            statements.push_back("DROP TRIGGER " + search + trigger);
        statements.push_back("DROP TABLE " + search);
    }
    return statements;
}

std::vector<std::string> readIndexStatements()
{
    // The catalogue listing walks the sellable products in name order (or a category's in
    // name order) and their active variants, reading every column it lists from these
    // indexes alone, so it can stop after the first 200 rows without touching the tables.
    return {
        "CREATE INDEX IF NOT EXISTS products_sellable_by_name ON products "
        "(name, id, category_id, tax_id, tax_inclusive, is_active, approval_status) "
        "WHERE is_active = 1 AND approval_status = 'approved'",
        "CREATE INDEX IF NOT EXISTS products_sellable_by_category ON products "
        "(category_id, name, id, tax_id, tax_inclusive, is_active, approval_status) "
        "WHERE is_active = 1 AND approval_status = 'approved'",
        "CREATE INDEX IF NOT EXISTS variants_sellable ON variants "
        "(product_id, name, id, sku, price, is_active) WHERE is_active = 1",
        // One or two characters are found through the search index's three-character terms,
        // save where they end a variant's name or SKU, or one ends a product's name: these
        // find those ends, folded as LIKE does.
        "CREATE INDEX IF NOT EXISTS variants_name_end ON variants (lower(substr(name, -2))) "
        "WHERE is_active = 1",
        "CREATE INDEX IF NOT EXISTS variants_sku_end ON variants (lower(substr(sku, -2))) "
        "WHERE is_active = 1",
        "CREATE INDEX IF NOT EXISTS variants_name_last ON variants (lower(substr(name, -1))) "
        "WHERE is_active = 1",
        "CREATE INDEX IF NOT EXISTS variants_sku_last ON variants (lower(substr(sku, -1))) "
        "WHERE is_active = 1",
        "CREATE INDEX IF NOT EXISTS products_name_last ON products (lower(substr(name, -1))) "
        "WHERE is_active = 1",
        // The sales history lists each source's newest sales whose number matches: walked
        // newest first, matched on the index's number, it stops after a page of rows.
        "CREATE INDEX IF NOT EXISTS sales_newest ON sales (occurred_at, number, id)",
        "CREATE INDEX IF NOT EXISTS store_sales_newest ON store_sales (occurred_at, number, id)",
    };
}

void addReadIndexes(SqliteConnection& connection)
{
    connection.exec("BEGIN IMMEDIATE");
    try {
        for (const auto& statement : readIndexStatements())
            connection.exec(statement);
        connection.exec("COMMIT");
    } catch (...) {
        connection.rollbackQuietly();
        throw;
    }
}

std::vector<std::string> listingIndexStatements()
{
    return {
        // A search that reads its matches in the index's order tests each match's product
        // (sellable, of the category) here, and a listing reads the columns it lists from it.
        "CREATE INDEX products_sellable_by_id ON products "
        "(id, category_id, name, tax_id, tax_inclusive, is_active, approval_status) "
        "WHERE is_active = 1 AND approval_status = 'approved'",
        "CREATE INDEX stock_levels_quantity ON stock_levels (variant_id, quantity)",
    };
}

std::vector<std::string> createStatements()
{
    std::vector<std::string> statements;
    for (const TableInfo* t : GeneratedDatabase::allTables())
        statements.push_back(t->createStatement());
    statements.push_back("CREATE INDEX barcodes_code ON barcodes (code)");
    statements.push_back("CREATE INDEX outbox_state ON outbox (state, seq)");
    append(statements, catalogSearchStatements());
    append(statements, salesSearchStatements());
    append(statements, listingIndexStatements());
    return statements;
}

std::vector<std::string> upgradeStatements(int from)
{
    std::vector<std::string> statements;
    if (from < 2)
        statements.push_back(table("held_sales").createStatement());
    if (from < 3) {
        statements.push_back(table("outbox").addColumnStatement("next_attempt_at"));
        statements.push_back(table("store_sales").createStatement());
        statements.push_back(table("open_quotations").createStatement());
    }
    if (from < 4) {
        statements.push_back(table("sales").addColumnStatement("quotation_id"));
        statements.push_back(table("shifts").addColumnStatement("denominations"));
        statements.push_back(table("shifts").addColumnStatement("note"));
        for (const char* name : {"returns", "return_lines", "return_refunds", "sale_voids",
                                 "cash_movements", "quotations"})
            statements.push_back(table(name).createStatement());
    }
    if (from < 5)
        append(statements, catalogSearchStatements());
    if (from >= 6 && from < 10)
        append(statements, dropSalesSearchStatements());
    if (from < 10)
        append(statements, salesSearchStatements());
    if (from >= 5 && from < 11) {
        append(statements, dropCatalogSearchStatements());
        append(statements, catalogSearchStatements());
    }
    if (from < 12) {
        // Until schema 12 every open made the narrower product index of the search by id.
        statements.push_back("DROP INDEX IF EXISTS products_sellable_by_id");
        append(statements, listingIndexStatements());
    }
    // Made by the schema 4 step with the column already when the file is older.
    if (from >= 4 && from < 13)
        statements.push_back(table("cash_movements").addColumnStatement("approver_id"));
    return statements;
}

void migrateSchema(SqliteConnection& connection, const SchemaHooks& hooks)
{
    const auto version = connection.firstInt64("PRAGMA user_version");
    if (version == currentSchemaVersion)
        return;
    if (version > currentSchemaVersion || version < 0)
        throw std::runtime_error("The database has schema " + std::to_string(version) +
                                 ", newer than this app's " + std::to_string(currentSchemaVersion) +
                                 ".");
    const auto statements =
        version == 0 ? createStatements() : upgradeStatements(static_cast<int>(version));
    connection.exec("BEGIN IMMEDIATE");
    try {
        for (const auto& statement : statements) {
            if (hooks.beforeStatement)
                hooks.beforeStatement(statement);
            connection.exec(statement);
        }
        connection.exec("PRAGMA user_version = " + std::to_string(currentSchemaVersion));
        connection.exec("COMMIT");
    } catch (...) {
        connection.rollbackQuietly();
        throw;
    }
}

} // namespace pos::app
