/*
 * Builds the SQL that lays out a database as earlier schemas had it, as strings for a caller to
 * execute; nothing here opens a database itself. The statements of a list run in the order given,
 * and the tables of schema 1 and of the schema 4 additions come before the search lists, which put
 * triggers on those tables and end by filling an index from their rows. The catalogue search lists
 * all create the same table and trigger names, and so do the two sales search lists, so one form
 * has to be dropped before another is created in the same file.
 */
#pragma once

// The schemas of earlier app versions, written out as those versions created them, so the
// upgrade tests start from real old files.

#include <string>
#include <utility>
#include <vector>

namespace pos::test {

// Schema 1: the catalogue, staff, numbering, shifts, sales and the outbox.
inline std::vector<std::string> schemaVersion1()
{
    // Meant for an empty file and for one run: the tables tolerate being there already, but the
    // two plain CREATE INDEX statements at the end fail if repeated. No table with a TEXT key
    // declares an INTEGER PRIMARY KEY, so its rows also carry SQLite's implicit rowid, which the
    // later search lists build their keys from. AUTOINCREMENT keeps outbox from using a seq again
    // after its row is deleted, and the index on (state, seq) gives the rows of one state in seq
    // order.
    return {
        R"(CREATE TABLE IF NOT EXISTS "device_values" ("key" TEXT NOT NULL, "value" TEXT NOT NULL, PRIMARY KEY ("key")))",
        R"(CREATE TABLE IF NOT EXISTS "sync_cursors" ("stream" TEXT NOT NULL, "cursor" INTEGER NULL, PRIMARY KEY ("stream")))",
        R"(CREATE TABLE IF NOT EXISTS "taxes" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "rate" TEXT NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "units" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "short_name" TEXT NULL,
            "allows_decimal" INTEGER NOT NULL CHECK ("allows_decimal" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "categories" ("id" TEXT NOT NULL, "parent_id" TEXT NULL, "name" TEXT NOT NULL,
            PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "products" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "category_id" TEXT NULL,
            "unit_id" TEXT NULL, "tax_id" TEXT NULL,
            "tax_inclusive" INTEGER NOT NULL CHECK ("tax_inclusive" IN (0, 1)),
            "is_active" INTEGER NOT NULL CHECK ("is_active" IN (0, 1)), "approval_status" TEXT NOT NULL,
            PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "variants" ("id" TEXT NOT NULL, "product_id" TEXT NOT NULL, "name" TEXT NULL,
            "sku" TEXT NULL, "price" INTEGER NOT NULL, "is_active" INTEGER NOT NULL CHECK ("is_active" IN (0, 1)),
            PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "pack_sizes" ("id" TEXT NOT NULL, "variant_id" TEXT NOT NULL, "name" TEXT NOT NULL,
            "quantity" TEXT NOT NULL, "price" INTEGER NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "barcodes" ("id" TEXT NOT NULL, "variant_id" TEXT NOT NULL, "pack_size_id" TEXT NULL,
            "code" TEXT NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "stock_levels" ("variant_id" TEXT NOT NULL, "quantity" TEXT NOT NULL,
            PRIMARY KEY ("variant_id")))",
        R"(CREATE TABLE IF NOT EXISTS "staff_members" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "role" TEXT NOT NULL,
            "permissions" TEXT NOT NULL, "discount_limit_percent" TEXT NOT NULL, "pin_version" INTEGER NOT NULL,
            "pin_verifier" TEXT NULL, "pin_verifier_version" INTEGER NULL,
            "failed_pins" INTEGER NOT NULL DEFAULT 0, "locked_until" INTEGER NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "number_blocks" ("id" TEXT NOT NULL, "activation_id" TEXT NOT NULL,
            "epoch" INTEGER NOT NULL, "series" TEXT NOT NULL, "number_prefix" TEXT NOT NULL,
            "start_value" INTEGER NOT NULL, "end_value" INTEGER NOT NULL, "next_value" INTEGER NOT NULL,
            PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "shifts" ("id" TEXT NOT NULL, "activation_id" TEXT NOT NULL, "epoch" INTEGER NOT NULL,
            "staff_id" TEXT NOT NULL, "opening_cash" INTEGER NOT NULL, "opened_at" INTEGER NOT NULL,
            "closed_at" INTEGER NULL, "z_number" TEXT NULL, "counted_cash" INTEGER NULL,
            "expected_cash" INTEGER NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "sales" ("id" TEXT NOT NULL, "number" TEXT NOT NULL UNIQUE,
            "shift_id" TEXT NOT NULL REFERENCES shifts (id), "staff_id" TEXT NOT NULL, "approver_id" TEXT NULL,
            "occurred_at" INTEGER NOT NULL, "device_time" INTEGER NOT NULL, "cart_discount_type" TEXT NULL,
            "cart_discount_value" TEXT NULL, "subtotal" INTEGER NOT NULL, "discount_total" INTEGER NOT NULL,
            "tax_total" INTEGER NOT NULL, "total" INTEGER NOT NULL, "tendered" INTEGER NULL,
            "change_given" INTEGER NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "sale_lines" ("sale_id" TEXT NOT NULL REFERENCES sales (id),
            "line_no" INTEGER NOT NULL, "variant_id" TEXT NOT NULL, "pack_size_id" TEXT NULL, "name" TEXT NOT NULL,
            "quantity" TEXT NOT NULL, "base_quantity" TEXT NOT NULL, "unit_price" INTEGER NOT NULL,
            "line_discount_type" TEXT NULL, "line_discount_value" TEXT NULL, "tax_id" TEXT NULL,
            "tax_rate" TEXT NOT NULL, "tax_inclusive" INTEGER NOT NULL CHECK ("tax_inclusive" IN (0, 1)),
            "line_gross" INTEGER NOT NULL, "line_discount_amount" INTEGER NOT NULL,
            "cart_discount_amount" INTEGER NOT NULL, "tax_amount" INTEGER NOT NULL, "line_total" INTEGER NOT NULL,
            PRIMARY KEY ("sale_id", "line_no")))",
        R"(CREATE TABLE IF NOT EXISTS "sale_payments" ("sale_id" TEXT NOT NULL REFERENCES sales (id),
            "position" INTEGER NOT NULL, "method" TEXT NOT NULL, "amount" INTEGER NOT NULL, "tendered" INTEGER NULL,
            PRIMARY KEY ("sale_id", "position")))",
        R"(CREATE TABLE IF NOT EXISTS "outbox" ("seq" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
            "record_id" TEXT NOT NULL UNIQUE, "type" TEXT NOT NULL, "activation_id" TEXT NOT NULL,
            "epoch" INTEGER NOT NULL, "occurred_at" INTEGER NOT NULL, "device_time" INTEGER NOT NULL,
            "staff_id" TEXT NULL, "approver_id" TEXT NULL, "payload" TEXT NOT NULL,
            "state" TEXT NOT NULL DEFAULT 'pending', "attempts" INTEGER NOT NULL DEFAULT 0, "last_code" TEXT NULL))",
        "CREATE INDEX barcodes_code ON barcodes (code)",
        "CREATE INDEX outbox_state ON outbox (state, seq)",
    };
}

// What schemas 2, 3 and 4 added to a file of schema 1.
inline std::vector<std::string> schemaVersion4Additions()
{
    // The ALTER statements need outbox, sales and shifts from schema 1 and have no IF NOT EXISTS,
    // so they can run once per file. Each added column is nullable because the rows already stored
    // get NULL in it; SQLite refuses a NOT NULL column without a default here. The returns table
    // ties shift_id to shifts but leaves sale_id without a reference, so a return can name a sale
    // that has no row in sales.
    return {
        R"(CREATE TABLE IF NOT EXISTS "held_sales" ("id" TEXT NOT NULL, "label" TEXT NULL, "staff_name" TEXT NOT NULL,
            "lines" TEXT NOT NULL, "cart_discount" TEXT NULL, "created_at" INTEGER NOT NULL,
            "state" TEXT NOT NULL DEFAULT 'open', PRIMARY KEY ("id")))",
        R"(ALTER TABLE "outbox" ADD COLUMN "next_attempt_at" INTEGER NULL)",
        R"(CREATE TABLE IF NOT EXISTS "store_sales" ("id" TEXT NOT NULL, "number" TEXT NOT NULL,
            "register_name" TEXT NOT NULL, "occurred_at" INTEGER NOT NULL, "total" INTEGER NOT NULL,
            "voided" INTEGER NOT NULL CHECK ("voided" IN (0, 1)), "document" TEXT NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "open_quotations" ("id" TEXT NOT NULL, "number" TEXT NOT NULL,
            "valid_until" TEXT NOT NULL, "total" INTEGER NOT NULL, "document" TEXT NOT NULL, PRIMARY KEY ("id")))",
        R"(ALTER TABLE "sales" ADD COLUMN "quotation_id" TEXT NULL)",
        R"(ALTER TABLE "shifts" ADD COLUMN "denominations" TEXT NULL)",
        R"(ALTER TABLE "shifts" ADD COLUMN "note" TEXT NULL)",
        R"(CREATE TABLE IF NOT EXISTS "returns" ("id" TEXT NOT NULL, "number" TEXT NOT NULL UNIQUE,
            "sale_id" TEXT NOT NULL, "sale_number" TEXT NOT NULL, "shift_id" TEXT NOT NULL REFERENCES shifts (id),
            "staff_id" TEXT NOT NULL, "approver_id" TEXT NULL, "reason" TEXT NOT NULL,
            "occurred_at" INTEGER NOT NULL, "total" INTEGER NOT NULL, "tax_total" INTEGER NOT NULL,
            "reflected" INTEGER NOT NULL DEFAULT 0 CHECK ("reflected" IN (0, 1)), PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "return_lines" ("return_id" TEXT NOT NULL REFERENCES returns (id),
            "line_no" INTEGER NOT NULL, "name" TEXT NOT NULL, "variant_id" TEXT NOT NULL, "quantity" TEXT NOT NULL,
            "base_quantity" TEXT NOT NULL, "disposition" TEXT NOT NULL, "amount" INTEGER NOT NULL,
            "tax_amount" INTEGER NOT NULL, PRIMARY KEY ("return_id", "line_no")))",
        R"(CREATE TABLE IF NOT EXISTS "return_refunds" ("return_id" TEXT NOT NULL REFERENCES returns (id),
            "position" INTEGER NOT NULL, "method" TEXT NOT NULL, "amount" INTEGER NOT NULL,
            PRIMARY KEY ("return_id", "position")))",
        R"(CREATE TABLE IF NOT EXISTS "sale_voids" ("id" TEXT NOT NULL, "sale_id" TEXT NOT NULL UNIQUE,
            "staff_id" TEXT NOT NULL, "reason" TEXT NOT NULL, "occurred_at" INTEGER NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "cash_movements" ("id" TEXT NOT NULL,
            "shift_id" TEXT NOT NULL REFERENCES shifts (id), "staff_id" TEXT NOT NULL, "type" TEXT NOT NULL,
            "amount" INTEGER NOT NULL, "reason" TEXT NOT NULL, "occurred_at" INTEGER NOT NULL, PRIMARY KEY ("id")))",
        R"(CREATE TABLE IF NOT EXISTS "quotations" ("id" TEXT NOT NULL, "number" TEXT NOT NULL,
            "valid_until" TEXT NOT NULL, "total" INTEGER NOT NULL, "document" TEXT NOT NULL, "state" TEXT NOT NULL,
            "created_at" INTEGER NOT NULL, PRIMARY KEY ("id")))",
    };
}

// The catalogue search keyed by the variant's rowid, as schemas 5 to 7 made it.
inline std::vector<std::string> schemaVersion5CatalogueSearch()
{
    // Stops before the FROM clause, so that each trigger can add its own condition and the last
    // statement none. A NULL variant name has to become '' because || with a NULL makes the whole
    // result NULL, and the product's name would be lost from the index too.
    const std::string insert = "INSERT INTO catalog_search (rowid, name, sku)\n"
                               "SELECT v.rowid, p.name || ' ' || coalesce(v.name, ''), "
                               "coalesce(v.sku, '')\n";
    // The join lets rows arrive in either order: a variant stored before its product is skipped by
    // its own trigger and picked up when the product is inserted. The product triggers rewrite the
    // entries of all the product's variants, since its name is part of each. They delete before
    // they insert because a rowid can be in the index only once. The last statement indexes the
    // variants that were in the file before the triggers existed.
    return {
        R"(CREATE VIRTUAL TABLE catalog_search USING fts5(name, sku, tokenize = 'trigram'))",
        "CREATE TRIGGER catalog_search_variant_insert AFTER INSERT ON variants BEGIN\n" + insert +
            "FROM variants v JOIN products p ON p.id = v.product_id WHERE v.rowid = "
            "new.rowid;\nEND",
        "CREATE TRIGGER catalog_search_variant_update AFTER UPDATE ON variants BEGIN\n"
        "DELETE FROM catalog_search WHERE rowid = old.rowid;\n" +
            insert +
            "FROM variants v JOIN products p ON p.id = v.product_id WHERE v.rowid = "
            "new.rowid;\nEND",
        "CREATE TRIGGER catalog_search_variant_delete AFTER DELETE ON variants BEGIN\n"
        "DELETE FROM catalog_search WHERE rowid = old.rowid;\nEND",
        "CREATE TRIGGER catalog_search_product_insert AFTER INSERT ON products BEGIN\n"
        "DELETE FROM catalog_search WHERE rowid IN (SELECT rowid FROM variants WHERE product_id = "
        "new.id);\n" +
            insert +
            "FROM variants v JOIN products p ON p.id = v.product_id WHERE v.product_id = "
            "new.id;\nEND",
        "CREATE TRIGGER catalog_search_product_update AFTER UPDATE ON products BEGIN\n"
        "DELETE FROM catalog_search WHERE rowid IN (SELECT rowid FROM variants WHERE product_id = "
        "old.id);\n" +
            insert +
            "FROM variants v JOIN products p ON p.id = v.product_id WHERE v.product_id = "
            "new.id;\nEND",
        "CREATE TRIGGER catalog_search_product_delete AFTER DELETE ON products BEGIN\n"
        "DELETE FROM catalog_search WHERE rowid IN (SELECT rowid FROM variants WHERE product_id = "
        "old.id);\nEND",
        insert + "FROM variants v JOIN products p ON p.id = v.product_id",
    };
}

// SQL of the first `bytes` bytes of the text as a big-endian integer, shorter texts padded with
// zero bytes, as the keys of schemas 8 and 9 lead with them.
inline std::string leadingBytesOf(const std::string& text, int bytes)
{
    // A byte is two hex digits, so 5 bytes give 10 digits and 4 bytes give 8.
    const int digits = 2 * bytes;
    // substr counts characters while hex writes out their UTF-8 bytes, so the text here can be
    // longer than needed; the loop reads only the first `digits` digits and may cut a character in
    // the middle. The zeros appended cover a short or empty text, which would otherwise leave
    // substr with nothing to return for the last digits.
    const std::string hex = "(hex(substr(" + text + ", 1, " + std::to_string(bytes) + ")) || '" +
        std::string(static_cast<std::size_t>(digits), '0') + "')";
    std::string value;
    // Each digit's value is its place in the hex alphabet less one, shifted to its position.
    // 'Soap' with 5 bytes is read as 536F617000: the first digit 5 is found at place 6, gives 5
    // and is shifted by 36, and the last is shifted by 0. Each term has its own brackets because
    // SQLite gives << and | the same precedence and would otherwise shift everything gathered so
    // far.
    for (int digit = 0; digit < digits; ++digit)
        value.append(digit == 0 ? "(" : " | ")
            .append("((instr('0123456789ABCDEF', substr(" + hex + ", " + std::to_string(digit + 1) +
                    ", 1)) - 1) << " + std::to_string(4 * (digits - 1 - digit)) + ")");
    return value + ")";
}

// The catalogue search of schema 8: every variant with a product, keyed by the first five bytes
// of its product's name above its rowid.
inline std::vector<std::string> schemaVersion8CatalogueSearch()
{
    // Five bytes are 40 bits, which with the 23 bits of the rowid make 63, so the key stays a
    // non-negative 64-bit integer.
    const auto leadingBytes = [](const std::string& text) { return leadingBytesOf(text, 5); };
    const auto key = [&](const std::string& productName, const std::string& variantRow) {
        // 8388607 is 2^23 - 1, the largest rowid that fits below the name. Keys in this range
        // follow the leading bytes of the product's name, then the rowid: 'Design 1' and 'Design
        // 2' both lead with 'Desig', so the rowid alone orders them. A larger rowid would spill
        // into the name's bits, so it becomes its own negative, and 8388608 is keyed -8388608.
        return "(CASE WHEN " + variantRow + " BETWEEN 1 AND 8388607 THEN (" +
            leadingBytes(productName) + " << 23) | " + variantRow + " ELSE -" + variantRow +
            " END)";
    };
    // An entry can be found only by working out the key it was stored under, so the caller has to
    // pass the product name as it was at that time. `from` supplies the rows and their condition;
    // when it yields none, nothing is deleted.
    const auto remove = [&](const std::string& productName, const std::string& variantRow,
                            const std::string& from) {
        return "DELETE FROM catalog_search WHERE rowid IN (SELECT " + key(productName, variantRow) +
            " FROM " + from + ");\n";
    };
    // Has to build the key with the same expression as `remove`, or later updates and deletes
    // would miss the entries written here.
    const std::string insert = "INSERT INTO catalog_search (rowid, name, sku)\nSELECT " +
        key("p.name", "v.rowid") + ", p.name || ' ' || coalesce(v.name, ''), coalesce(v.sku, '')\n";
    // This ending and the next close the trigger body with END, so they serve only inside
    // triggers; the last statement of the list spells out its own FROM clause.
    const std::string ofNewVariant =
        "FROM variants v JOIN products p ON p.id = v.product_id WHERE v.rowid = new.rowid;\nEND";
    const std::string ofNewProduct =
        "FROM variants v JOIN products p ON p.id = v.product_id WHERE v.product_id = new.id;\nEND";
    // Looks the product up by old.product_id, so a variant moved to another product is still
    // removed under the name of the one it left.
    const std::string oldVariantRow =
        remove("p.name", "old.rowid", "products p WHERE p.id = old.product_id");
    // Takes the name from `old` because an AFTER trigger finds the products row already changed or
    // gone. With the new name a renamed product's entries would be searched under keys they never
    // had.
    const std::string oldProductRows =
        remove("old.name", "v.rowid", "variants v WHERE v.product_id = old.id");
    // In both update triggers the removal comes before the insert: if the name's first five bytes
    // did not change, the new key equals the old one, and inserting it while the old entry is
    // still there would fail.
    return {
        "CREATE VIRTUAL TABLE catalog_search USING fts5(name, sku, tokenize = 'trigram')",
        "CREATE TRIGGER catalog_search_variant_insert AFTER INSERT ON variants BEGIN\n" + insert +
            ofNewVariant,
        "CREATE TRIGGER catalog_search_variant_update AFTER UPDATE ON variants BEGIN\n" +
            oldVariantRow + insert + ofNewVariant,
        "CREATE TRIGGER catalog_search_variant_delete AFTER DELETE ON variants BEGIN\n" +
            oldVariantRow + "END",
        "CREATE TRIGGER catalog_search_product_insert AFTER INSERT ON products BEGIN\n" +
            remove("new.name", "v.rowid", "variants v WHERE v.product_id = new.id") + insert +
            ofNewProduct,
        "CREATE TRIGGER catalog_search_product_update AFTER UPDATE ON products BEGIN\n" +
            oldProductRows + insert + ofNewProduct,
        "CREATE TRIGGER catalog_search_product_delete AFTER DELETE ON products BEGIN\n" +
            oldProductRows + "END",
        insert + "FROM variants v JOIN products p ON p.id = v.product_id",
    };
}

// The catalogue search of schema 9: the sellable variants alone, keyed by the first four bytes of
// their product's name above eight bits of its category and their rowid.
inline std::vector<std::string> schemaVersion9CatalogueSearch()
{
    // One byte fewer than in schema 8 makes room for the category: 32 bits of name, 8 of category
    // and 23 of rowid are again 63.
    const auto leadingBytes = [](const std::string& text) { return leadingBytesOf(text, 4); };
    // Folds a category id of any length into 0 to 255. Different ids can share a value, so equal
    // bits do not prove an equal category. A NULL id gives 0, as each term falls back to 0.
    const auto categoryBits = [](const std::string& id) {
        std::string sum = "(coalesce(length(" + id + "), 0) * 23";
        // Pairs of a character position and its weight; negative positions count from the end of
        // the id, as substr does. In an id shorter than four characters the positions outside it
        // add 0.
        const std::pair<int, int> weighted[] = {{1, 1},   {2, 3},   {3, 5},   {4, 7},
                                                {-1, 11}, {-2, 13}, {-3, 17}, {-4, 19}};
        // For the id 'ab12' the length adds 4 * 23 = 92, the characters from the front 97 + 294 +
        // 245 + 350, and those from the back 550 + 637 + 1666 + 1843. The sum is 5774, and 5774 &
        // 255 is 142.
        for (const auto& [at, weight] : weighted)
            sum.append(" + coalesce(unicode(substr(" + id + ", " + std::to_string(at) +
                       ", 1)), 0) * " + std::to_string(weight));
        return "(" + sum + ") & 255)";
    };
    const auto key = [&](const std::string& productName, const std::string& categoryId,
                         const std::string& variantRow) {
        // The name starts at bit 31, the category at bit 23 and the rowid at bit 0. With category
        // bits 142 and rowid 3, the part below the name is 142 * 8388608 + 3 = 1191182339. Among
        // equal name bytes the entries of one category value therefore lie together. A rowid that
        // does not fit in 23 bits is negated, as in schema 8.
        return "(CASE WHEN " + variantRow + " BETWEEN 1 AND 8388607 THEN (" +
            leadingBytes(productName) + " << 31) | (" + categoryBits(categoryId) + " << 23) | " +
            variantRow + " ELSE -" + variantRow + " END)";
    };
    // The category is part of the key too, so the caller has to pass both values as they were when
    // the entry was written. There is no test for sellable variants here: one that was not indexed
    // simply has no entry under its key.
    const auto remove = [&](const std::string& productName, const std::string& categoryId,
                            const std::string& variantRow, const std::string& from) {
        return "DELETE FROM catalog_search WHERE rowid IN (SELECT " +
            key(productName, categoryId, variantRow) + " FROM " + from + ");\n";
    };
    // `where` picks the variants and the fixed conditions keep the sellable ones. Together with
    // the removal before it, this makes an update enough to hide or show a variant: once is_active
    // is 0 the old entry goes and no new one is written, and setting it back to 1 writes it again.
    const auto insert = [&](const std::string& where) {
        return "INSERT INTO catalog_search (rowid, name, sku)\nSELECT " +
            key("p.name", "p.category_id", "v.rowid") +
            ", p.name || ' ' || coalesce(v.name, ''), coalesce(v.sku, '')\nFROM variants v JOIN "
            "products p ON p.id = v.product_id WHERE " +
            where + " AND v.is_active = 1 AND p.is_active = 1 AND p.approval_status = 'approved'";
    };
    const std::string oldVariantRow =
        remove("p.name", "p.category_id", "old.rowid", "products p WHERE p.id = old.product_id");
    // Both the name and the category come from `old`, since a change of category alone also moves
    // the entries to other keys.
    const std::string oldProductRows =
        remove("old.name", "old.category_id", "v.rowid", "variants v WHERE v.product_id = old.id");
    // Unlike in schema 8, these texts hold the whole insert as well as the END, so a trigger adds
    // only its removal in front of them.
    const std::string ofNewVariant = insert("v.rowid = new.rowid") + ";\nEND";
    const std::string ofNewProduct = insert("v.product_id = new.id") + ";\nEND";
    // The last statement passes "1", a condition that is always true, so it fills the index with
    // every sellable variant in the file. It is not a trigger body and so takes no END.
    return {
        "CREATE VIRTUAL TABLE catalog_search USING fts5(name, sku, tokenize = 'trigram')",
        "CREATE TRIGGER catalog_search_variant_insert AFTER INSERT ON variants BEGIN\n" +
            ofNewVariant,
        "CREATE TRIGGER catalog_search_variant_update AFTER UPDATE ON variants BEGIN\n" +
            oldVariantRow + ofNewVariant,
        "CREATE TRIGGER catalog_search_variant_delete AFTER DELETE ON variants BEGIN\n" +
            oldVariantRow + "END",
        "CREATE TRIGGER catalog_search_product_insert AFTER INSERT ON products BEGIN\n" +
            remove("new.name", "new.category_id", "v.rowid",
                   "variants v WHERE v.product_id = new.id") +
            ofNewProduct,
        "CREATE TRIGGER catalog_search_product_update AFTER UPDATE ON products BEGIN\n" +
            oldProductRows + ofNewProduct,
        "CREATE TRIGGER catalog_search_product_delete AFTER DELETE ON products BEGIN\n" +
            oldProductRows + "END",
        insert("1"),
    };
}

// What schema 5 added: the catalogue search with the two indexes of its triggers.
inline std::vector<std::string> schemaVersion5Additions()
{
    // The product triggers look variants up by product_id, which the second index serves without a
    // scan of the whole table.
    std::vector<std::string> statements = {
        R"(CREATE INDEX products_name ON products (name))",
        R"(CREATE INDEX variants_product ON variants (product_id))"};
    // Appended after the indexes in their own order, because the final fill needs the virtual
    // table to be there.
    for (auto& statement : schemaVersion5CatalogueSearch())
        statements.push_back(statement);
    return statements;
}

// What schema 6 added after schema 5's catalogue search: the sales numbers' indexes, keyed by
// their sale's rowid.
inline std::vector<std::string> schemaVersion6Additions()
{
    // Needs store_sales from the schema 4 additions as well as sales. Each index is filled right
    // after its triggers are made, so sales already in the file are found too. The update triggers
    // delete under old.rowid and insert under new.rowid, which keeps one entry for each sale even
    // if its rowid changes.
    return {
        R"(CREATE VIRTUAL TABLE sales_search USING fts5(number, tokenize = 'trigram'))",
        R"(CREATE TRIGGER sales_search_insert AFTER INSERT ON sales BEGIN
INSERT INTO sales_search (rowid, number) VALUES (new.rowid, new.number);
END)",
        R"(CREATE TRIGGER sales_search_update AFTER UPDATE ON sales BEGIN
DELETE FROM sales_search WHERE rowid = old.rowid;
INSERT INTO sales_search (rowid, number) VALUES (new.rowid, new.number);
END)",
        R"(CREATE TRIGGER sales_search_delete AFTER DELETE ON sales BEGIN
DELETE FROM sales_search WHERE rowid = old.rowid;
END)",
        R"(INSERT INTO sales_search (rowid, number) SELECT rowid, number FROM sales)",
        R"(CREATE VIRTUAL TABLE store_sales_search USING fts5(number, tokenize = 'trigram'))",
        R"(CREATE TRIGGER store_sales_search_insert AFTER INSERT ON store_sales BEGIN
INSERT INTO store_sales_search (rowid, number) VALUES (new.rowid, new.number);
END)",
        R"(CREATE TRIGGER store_sales_search_update AFTER UPDATE ON store_sales BEGIN
DELETE FROM store_sales_search WHERE rowid = old.rowid;
INSERT INTO store_sales_search (rowid, number) VALUES (new.rowid, new.number);
END)",
        R"(CREATE TRIGGER store_sales_search_delete AFTER DELETE ON store_sales BEGIN
DELETE FROM store_sales_search WHERE rowid = old.rowid;
END)",
        R"(INSERT INTO store_sales_search (rowid, number) SELECT rowid, number FROM store_sales)",
    };
}

// The sales numbers' indexes of schemas 7 to 9: keyed oldest first, (occurred_at << 31) | rowid,
// or -rowid where that does not fit.
inline std::vector<std::string> schemaVersion7SalesSearch()
{
    const auto key = [](const std::string& row) {
        // The limits are 2^32 - 1 for the time and 2^31 - 1 for the rowid, so the key takes at
        // most 63 bits. A sale at time 2 with rowid 5 gets 2 * 2147483648 + 5 = 4294967301, and
        // sales of the same time follow their rowids. `row` may be a trigger's new or old, or a
        // table's name.
        return "CASE WHEN " + row + ".occurred_at BETWEEN 1 AND 4294967295 AND " + row +
            ".rowid BETWEEN 1 AND 2147483647 THEN (" + row + ".occurred_at << 31) | " + row +
            ".rowid ELSE -" + row + ".rowid END";
    };
    std::vector<std::string> statements;
    // Both tables have the rowid, occurred_at and number that the statements use, so one template
    // serves both.
    for (const std::string table : {"sales", "store_sales"}) {
        const std::string search = table + "_search";
        const std::string insert =
            "INSERT INTO " + search + " (rowid, number) VALUES (" + key("new") + ", new.number);\n";
        // The key is worked out from the old row, because a changed occurred_at gives the sale
        // another key.
        const std::string remove = "DELETE FROM " + search + " WHERE rowid = " + key("old") + ";\n";
        statements.push_back("CREATE VIRTUAL TABLE " + search +
                             " USING fts5(number, tokenize = 'trigram')");
        statements.push_back("CREATE TRIGGER " + search + "_insert AFTER INSERT ON " + table +
                             " BEGIN\n" + insert + "END");
        statements.push_back("CREATE TRIGGER " + search + "_update AFTER UPDATE ON " + table +
                             " BEGIN\n" + remove + insert + "END");
        statements.push_back("CREATE TRIGGER " + search + "_delete AFTER DELETE ON " + table +
                             " BEGIN\n" + remove + "END");
        // Here the key reads the columns through the table's own name, as there is no new or old
        // row outside a trigger.
        statements.push_back("INSERT INTO " + search + " (rowid, number) SELECT " + key(table) +
                             ", number FROM " + table);
    }
    return statements;
}

// The product index by id that every open of schema 11 added (a read index then): the search
// tested each match's product on it, and read the listed columns from the product's row.
inline std::string schemaVersion11ProductsById()
{
    // SQLite uses a partial index only for a query whose own conditions imply the index's WHERE
    // clause, so a search has to ask for active and approved products to benefit. Holding
    // category_id as the second column lets a category filter be tested in the index as well.
    return "CREATE INDEX IF NOT EXISTS products_sellable_by_id ON products (id, category_id) "
           "WHERE is_active = 1 AND approval_status = 'approved'";
}

} // namespace pos::test
