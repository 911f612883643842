// Row writers of the catalogue streams, from one table of columns per stream.
#include "pos_app/device/catalog_streams.h"

#include "pos_app/data/sqlite_connection.h"
#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/pos/text_trim.h"
#include "pos_core/decimal.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {

namespace {

// How one key of a server row becomes its column.
enum class Kind {
    requiredText,
    optionalText,
    price,           // a JSON number in whole minor units, a fraction cut off
    optionalPrice,   // the same, or NULL when missing
    decimalText,     // the text form of the value sent, a decimal number
    percent,         // the same, from 0 to 100: pricing divides by 100 plus an included rate
    positiveDecimal, // the same, above 0: a pack of no or fewer units sells stock backwards
    code,            // required text trimmed as a scan is, so the scan finds it
    flag,            // isTruthy
};

// The key is both the JSON key of the server row and the name of the local column, so neither can
// be renamed without the other.
struct Field {
    const char* key;
    Kind kind;
};

// The name is the stream's name at the server and the local table's name. The conflict column must
// also be one of the fields, since write() takes a deleted row's id from it.
struct Stream {
    std::string_view name;
    const char* key; // the conflict column
    std::vector<Field> fields;
};

// Built on the first call and kept until the program ends, so the pointers from storedStream() and
// the reference in Statements stay valid.
const std::vector<Stream>& storedStreams()
{
    using K = Kind;
    // The order of the fields sets the order of the placeholders: upsertSql() and write() both
    // walk this list, so a field added here is stored with no other change, provided the table has
    // that column. There is no entry for "brands"; the constructor of CatalogRowWriter handles
    // that name.
    static const std::vector<Stream> all = {
        {"taxes", "id", {{"id", K::requiredText}, {"name", K::requiredText}, {"rate", K::percent}}},
        {"units",
         "id",
         {{"id", K::requiredText},
          {"name", K::requiredText},
          {"short_name", K::optionalText},
          {"allows_decimal", K::flag}}},
        {"categories",
         "id",
         {{"id", K::requiredText}, {"parent_id", K::optionalText}, {"name", K::requiredText}}},
        {"products",
         "id",
         {{"id", K::requiredText},
          {"name", K::requiredText},
          {"category_id", K::optionalText},
          {"unit_id", K::optionalText},
          {"tax_id", K::optionalText},
          {"tax_inclusive", K::flag},
          {"is_active", K::flag},
          {"approval_status", K::requiredText}}},
        {"variants",
         "id",
         {{"id", K::requiredText},
          {"product_id", K::requiredText},
          {"name", K::optionalText},
          {"sku", K::optionalText},
          {"price", K::price},
          {"is_active", K::flag}}},
        {"pack_sizes",
         "id",
         {{"id", K::requiredText},
          {"variant_id", K::requiredText},
          {"name", K::requiredText},
          {"quantity", K::positiveDecimal},
          {"price", K::optionalPrice}}},
        {"barcodes",
         "id",
         {{"id", K::requiredText},
          {"variant_id", K::requiredText},
          {"pack_size_id", K::optionalText},
          {"code", K::code}}},
        {"stock_levels",
         "variant_id",
         {{"variant_id", K::requiredText}, {"quantity", K::decimalText}}},
    };
    return all;
}

// The readers compute with these: a text they cannot read would stop every listing.
std::pair<std::string, core::Decimal> readDecimal(const Json& row, const char* key)
{
    // The text itself is what gets stored; the parsed value goes along only so that callers can
    // check its range.
    std::string text = textForm(pulled::member(row, key));
    const auto value = core::Decimal::tryParse(text);
    if (!value)
        throw BadRow("\"" + std::string(key) + "\" is not a decimal number");
    return {std::move(text), *value};
}

// For columns where zero and negative amounts are valid, such as a stock level of -2, so only the
// form of the number is checked.
std::string decimalText(const Json& row, const char* key)
{
    return readDecimal(row, key).first;
}

std::string percentText(const Json& row, const char* key)
{
    auto [text, value] = readDecimal(row, key);
    // Both ends are allowed: 0 and 100 pass, while 100.01 and -1 are refused.
    if (value.isNegative() || value.compareTo(core::Decimal::fromInt(100)) > 0)
        throw BadRow("\"" + std::string(key) + "\" is not a percentage from 0 to 100");
    // A name from a structured binding is not moved on return by itself; without std::move the
    // text would be copied.
    return std::move(text);
}

std::string positiveDecimalText(const Json& row, const char* key)
{
    auto [text, value] = readDecimal(row, key);
    // Zero needs its own test, as it is not negative: 0.5 passes, 0 and -1 do not.
    if (value.isNegative() || value.isZero())
        throw BadRow("\"" + std::string(key) + "\" is not above 0");
    return std::move(text);
}

// Each kind binds its placeholder, with NULL where an optional value is missing, so nothing from
// the row before can stay on the reused statement. A value that does not fit throws BadRow before
// the statement is run.
void bindField(Statement& statement, int index, const Field& field, const Json& row)
{
    switch (field.kind) {
    case Kind::requiredText:
        statement.bind(index, pulled::text(row, field.key));
        return;
    case Kind::optionalText:
        if (const auto text = pulled::optionalText(row, field.key))
            statement.bind(index, *text);
        else
            statement.bindNull(index);
        return;
    case Kind::price:
        statement.bind(index, pulled::wholeNumber(row, field.key));
        return;
    case Kind::optionalPrice:
        if (const auto price = pulled::optionalWholeNumber(row, field.key))
            statement.bind(index, *price);
        else
            statement.bindNull(index);
        return;
    case Kind::decimalText:
        statement.bind(index, decimalText(row, field.key));
        return;
    case Kind::percent:
        statement.bind(index, percentText(row, field.key));
        return;
    case Kind::positiveDecimal:
        statement.bind(index, positiveDecimalText(row, field.key));
        return;
    case Kind::code:
        // Trimmed after the check for text, so spaces around a code never reach the table.
        statement.bind(index, trimmed(pulled::text(row, field.key)));
        return;
    case Kind::flag:
        statement.bind(index, std::int64_t{isTruthy(pulled::member(row, field.key)) ? 1 : 0});
        return;
    }
}

// INSERT ... ON CONFLICT DO UPDATE: an existing row is changed in place and keeps its rowid.
// The text comes from the fixed stream table above, never from the server.
std::string upsertSql(const Stream& stream)
{
    // For stock_levels the result is: INSERT INTO stock_levels (variant_id, quantity) VALUES (?,
    // ?) ON CONFLICT (variant_id) DO UPDATE SET quantity = excluded.quantity.
    std::string columns, placeholders, updates;
    for (const Field& field : stream.fields) {
        const bool first = columns.empty();
        columns += (first ? "" : ", ") + std::string(field.key);
        placeholders += first ? "?" : ", ?";
        // The conflict column is left out of the updates, since it is equal already. The updates
        // therefore start one field later than the columns and need their own test for the first
        // comma.
        if (std::string_view(field.key) != stream.key)
            updates +=
                (updates.empty() ? "" : ", ") + std::string(field.key) + " = excluded." + field.key;
    }
    return "INSERT INTO " + std::string(stream.name) + " (" + columns + ") VALUES (" +
        placeholders + ") ON CONFLICT (" + stream.key + ") DO UPDATE SET " + updates;
}

// Null for a name without a table, which covers both "brands" and names that are no stream at all;
// the caller tells them apart.
const Stream* storedStream(std::string_view name)
{
    for (const Stream& stream : storedStreams())
        if (stream.name == name)
            return &stream;
    return nullptr;
}

// The reset is what allows the next row to be bound: SQLite refuses new values on a statement that
// has been stepped and not reset.
void runOnce(Statement& statement)
{
    statement.step();
    statement.reset();
}

} // namespace

bool isTruthy(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Compared as a number, so 1 and 1.0 are true while 0, 2 and -1 are false.
    if (value.is_number())
        return value == Json(1);
    return value.is_string() && value.get_ref<const std::string&>() == "1";
}

// Both statements belong to one table. The stream is held by reference, which works because the
// stream table is static.
struct CatalogRowWriter::Statements {
    const Stream& stream;
    Statement upsert;
    Statement remove;
};

CatalogRowWriter::CatalogRowWriter(SqliteConnection& connection, std::string_view stream)
{
    const Stream* stored = storedStream(stream);
    // Brands are a known stream without a table: the writer is left without statements, and
    // write() and keyName() test for that. Other unknown names are refused here, before a row is
    // read.
    if (!stored) {
        if (stream != "brands")
            throw std::invalid_argument("Unknown catalogue stream " + std::string(stream));
        return;
    }
    m_statements.reset(
        new Statements{*stored, connection.prepare(upsertSql(*stored)),
                       connection.prepare("DELETE FROM " + std::string(stored->name) + " WHERE " +
                                          stored->key + " = ?")});
}

// Defined here because the unique_ptr must see the whole of Statements to delete it, and the
// header only declares that type.
CatalogRowWriter::~CatalogRowWriter() = default;

std::string_view CatalogRowWriter::keyName() const
{
    return m_statements ? m_statements->stream.key : "id";
}

void CatalogRowWriter::write(const Json& row)
{
    // Tested before the check for statements, so a brand row that is not an object is reported
    // too, although brands are not stored.
    if (!row.is_object())
        throw BadRow("the row is not an object");
    if (!m_statements)
        return;
    const Stream& stream = m_statements->stream;
    // The server never deletes a stock level; it sends the new quantity.
    if (!pulled::member(row, "deleted_at").is_null() && stream.name != "stock_levels") {
        // A deletion needs nothing but the key; the row's other fields are not read, so they may
        // be missing or unreadable. Deleting a row that is not stored changes nothing.
        m_statements->remove.bind(1, pulled::text(row, stream.key));
        runOnce(m_statements->remove);
        return;
    }
    // Placeholders count from 1, fields from 0. All fields are bound before the statement runs, so
    // a bad value in the last one still leaves the stored row as it was.
    for (std::size_t i = 0; i < stream.fields.size(); ++i)
        bindField(m_statements->upsert, static_cast<int>(i + 1), stream.fields[i], row);
    runOnce(m_statements->upsert);
}

std::optional<std::int64_t> storedSyncCursor(SqliteConnection& connection, std::string_view stream)
{
    auto query = connection.prepare("SELECT cursor FROM sync_cursors WHERE stream = ?");
    query.bind(1, stream);
    // A stream without a row and a row with a NULL cursor mean the same: the pull starts without a
    // position.
    if (!query.step() || query.isNull(0))
        return std::nullopt;
    return query.int64(0);
}

void storeSyncCursor(SqliteConnection& connection, std::string_view stream, std::int64_t cursor)
{
    // The new cursor replaces the old one without a comparison, so a lower value would move the
    // stream back. Call it on the transaction that writes the rows, or the cursor could get ahead
    // of them.
    auto upsert = connection.prepare("INSERT INTO sync_cursors (stream, cursor) VALUES (?, ?) "
                                     "ON CONFLICT (stream) DO UPDATE SET cursor = excluded.cursor");
    upsert.bind(1, stream).bind(2, cursor);
    upsert.step();
}

} // namespace pos::app
