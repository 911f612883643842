#include "tests/support/seed_pull.h"

#include "pos_app/data/device_values.h"
#include "pos_app/data/sqlite_connection.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pos::test {

namespace {

using pos::app::Statement;

// How the pull turns one key of a server row into its column.
enum class Kind {
    requiredText,
    optionalText,
    price,         // a JSON number, cut toward zero
    optionalPrice, // a number, or NULL when missing
    decimalText,   // the text form of the value sent
    flag,          // true, 1 or "1"; false for anything else
};

struct Field {
    const char* key;
    Kind kind;
};

struct Stream {
    const char* name;
    const char* key; // the conflict column
    std::vector<Field> fields;
};

const std::vector<Stream>& streams()
{
    using K = Kind;
    static const std::vector<Stream> all = {
        {"taxes",
         "id",
         {{"id", K::requiredText}, {"name", K::requiredText}, {"rate", K::decimalText}}},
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
          {"quantity", K::decimalText},
          {"price", K::optionalPrice}}},
        {"barcodes",
         "id",
         {{"id", K::requiredText},
          {"variant_id", K::requiredText},
          {"pack_size_id", K::optionalText},
          {"code", K::requiredText}}},
        {"stock_levels",
         "variant_id",
         {{"variant_id", K::requiredText}, {"quantity", K::decimalText}}},
    };
    return all;
}

[[noreturn]] void refuse(std::string_view stream, const char* key, const Json& row)
{
    throw std::runtime_error("Refused " + std::string(stream) + " row: bad \"" + key + "\" in " +
                             row.dump());
}

const Json& member(const Json& row, const char* key)
{
    static const Json null;
    const auto found = row.find(key);
    return found == row.end() ? null : *found;
}

// Dart-like text form: a text as itself, anything else as its JSON text.
std::string textForm(const Json& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

bool flag(const Json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() == 1;
    return value.is_string() && value.get<std::string>() == "1";
}

std::int64_t cutToInteger(const Json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    return static_cast<std::int64_t>(std::trunc(value.get<double>()));
}

void bindField(Statement& statement, int index, std::string_view stream, const Field& field,
               const Json& row)
{
    const Json& value = member(row, field.key);
    switch (field.kind) {
    case Kind::requiredText:
        if (!value.is_string())
            refuse(stream, field.key, row);
        statement.bind(index, value.get<std::string>());
        return;
    case Kind::optionalText:
        if (value.is_null())
            statement.bindNull(index);
        else if (value.is_string())
            statement.bind(index, value.get<std::string>());
        else
            refuse(stream, field.key, row);
        return;
    case Kind::price:
    case Kind::optionalPrice:
        if (value.is_number())
            statement.bind(index, cutToInteger(value));
        else if (field.kind == Kind::optionalPrice && value.is_null())
            statement.bindNull(index);
        else
            refuse(stream, field.key, row);
        return;
    case Kind::decimalText:
        statement.bind(index, textForm(value));
        return;
    case Kind::flag:
        statement.bind(index, std::int64_t{flag(value) ? 1 : 0});
        return;
    }
}

// INSERT ... ON CONFLICT DO UPDATE: an existing row is changed in place and keeps its rowid.
std::string upsertSql(const Stream& stream)
{
    std::string columns, placeholders, updates;
    for (const Field& field : stream.fields) {
        const bool first = columns.empty();
        columns += (first ? "" : ", ") + std::string(field.key);
        placeholders += first ? "?" : ", ?";
        if (std::string_view(field.key) != stream.key)
            updates +=
                (updates.empty() ? "" : ", ") + std::string(field.key) + " = excluded." + field.key;
    }
    return "INSERT INTO " + std::string(stream.name) + " (" + columns + ") VALUES (" +
        placeholders + ") ON CONFLICT (" + stream.key + ") DO UPDATE SET " + updates;
}

bool deleted(const Json& row)
{
    return !member(row, "deleted_at").is_null();
}

// The statements of one stream, prepared once for a page.
class StreamWriter {
public:
    StreamWriter(SqliteConnection& connection, const Stream& stream)
        : m_stream(stream), m_upsert(connection.prepare(upsertSql(stream))),
          m_delete(connection.prepare("DELETE FROM " + std::string(stream.name) + " WHERE " +
                                      stream.key + " = ?"))
    {
    }

    void write(const Json& row)
    {
        if (!row.is_object())
            throw std::runtime_error("Refused " + std::string(m_stream.name) +
                                     " row: not an object");
        // The pull never deletes a stock row.
        if (deleted(row) && std::string_view(m_stream.name) != "stock_levels") {
            bindField(m_delete, 1, m_stream.name, Field{m_stream.key, Kind::requiredText}, row);
            run(m_delete);
            return;
        }
        for (std::size_t i = 0; i < m_stream.fields.size(); ++i)
            bindField(m_upsert, static_cast<int>(i + 1), m_stream.name, m_stream.fields[i], row);
        run(m_upsert);
    }

private:
    static void run(Statement& statement)
    {
        statement.step();
        statement.reset();
    }

    const Stream& m_stream;
    Statement m_upsert;
    Statement m_delete;
};

const Json& requiredList(const Json& answer, const char* key)
{
    const Json& list = member(answer, key);
    if (!list.is_array())
        throw std::runtime_error(std::string("The answer has no list \"") + key + "\"");
    return list;
}

void storeStaff(SqliteConnection& connection, const Json& staff)
{
    std::vector<std::string> kept;
    for (const Json& member : requiredList(staff, "staff")) {
        const std::string id = member.at("id").get<std::string>();
        const std::int64_t pinVersion = cutToInteger(member.at("pin_version"));
        auto upsert = connection.prepare(
            "INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
            "pin_version) "
            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET name = excluded.name, "
            "role = excluded.role, permissions = excluded.permissions, "
            "discount_limit_percent = excluded.discount_limit_percent, pin_version = "
            "excluded.pin_version, "
            "pin_verifier = CASE WHEN pin_verifier_version = excluded.pin_version THEN "
            "pin_verifier END, "
            "pin_verifier_version = CASE WHEN pin_verifier_version = excluded.pin_version "
            "THEN pin_verifier_version END");
        upsert.bind(1, id)
            .bind(2, member.at("name").get<std::string>())
            .bind(3, member.at("role").get<std::string>())
            .bind(4, member.value("permissions", Json()).dump())
            .bind(5, textForm(member.at("discount_limit_percent")))
            .bind(6, pinVersion);
        upsert.step();
        kept.push_back(id);
    }
    auto remove = connection.prepare(
        "DELETE FROM staff_members WHERE id NOT IN (SELECT value FROM json_each(?))");
    remove.bind(1, Json(kept).dump());
    remove.step();
}

} // namespace

void writeCatalogRows(SqliteConnection& connection, std::string_view stream, const Json& rows)
{
    if (stream == "brands")
        return;
    for (const Stream& known : streams()) {
        if (known.name != stream)
            continue;
        StreamWriter writer(connection, known);
        for (const Json& row : rows)
            writer.write(row);
        return;
    }
    throw std::invalid_argument("Unknown catalogue stream " + std::string(stream));
}

void storeSyncCursor(SqliteConnection& connection, std::string_view stream, std::int64_t cursor)
{
    auto upsert = connection.prepare("INSERT INTO sync_cursors (stream, cursor) VALUES (?, ?) "
                                     "ON CONFLICT (stream) DO UPDATE SET cursor = excluded.cursor");
    upsert.bind(1, stream).bind(2, cursor);
    upsert.step();
}

void storeNumberBlocks(SqliteConnection& connection, std::string_view activationId,
                       const Json& blocks)
{
    for (const Json& block : blocks) {
        auto upsert = connection.prepare(
            "INSERT INTO number_blocks (id, activation_id, epoch, series, number_prefix, "
            "start_value, "
            "end_value, next_value) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
            "activation_id = excluded.activation_id, epoch = excluded.epoch, series = "
            "excluded.series, "
            "number_prefix = excluded.number_prefix, start_value = excluded.start_value, "
            "end_value = excluded.end_value");
        const std::int64_t start = cutToInteger(block.at("start_value"));
        upsert.bind(1, block.at("id").get<std::string>())
            .bind(2, block.at("register_activation_id").get<std::string>())
            .bind(3, cutToInteger(block.at("epoch")))
            .bind(4, block.at("series").get<std::string>())
            .bind(5, block.at("number_prefix").get<std::string>())
            .bind(6, start)
            .bind(7, cutToInteger(block.at("end_value")))
            .bind(8, start);
        upsert.step();
    }
    auto remove = connection.prepare("DELETE FROM number_blocks WHERE activation_id <> ?");
    remove.bind(1, activationId);
    remove.step();
}

void storeDeviceText(SqliteConnection& connection, std::string_view key, std::string_view value)
{
    pos::app::DeviceValueAccess::setValue(connection, key, value);
}

void storeDeviceJson(SqliteConnection& connection, std::string_view key, const Json& value)
{
    pos::app::DeviceValueAccess::setJson(connection, key, value);
}

void removeDeviceValue(SqliteConnection& connection, std::string_view key)
{
    pos::app::DeviceValueAccess::removeValue(connection, key);
}

void storeBootstrap(SqliteConnection& connection, const Json& answer)
{
    const Json& activation = member(answer, "activation");
    const Json& staff = member(answer, "staff");
    if (!activation.is_object() || !staff.is_object())
        throw std::runtime_error("A bootstrap needs an activation and a staff object");
    storeDeviceJson(connection, "device", member(answer, "device"));
    storeDeviceJson(connection, "activation", activation);
    for (const char* key : {"register", "location", "pos_settings", "currency"})
        storeDeviceJson(connection, key, member(answer, key));
    const Json& support = member(answer, "support");
    storeDeviceJson(connection, "support", support.is_null() ? Json{{"off", true}} : support);
    storeDeviceJson(connection, "receipt", member(answer, "receipt"));
    storeDeviceText(connection, "offline_limit_hours",
                    textForm(member(answer, "offline_limit_hours")));
    storeDeviceText(connection, "staff_version", staff.at("version").get<std::string>());
    storeStaff(connection, staff);
    storeNumberBlocks(connection, activation.at("id").get<std::string>(),
                      requiredList(answer, "number_blocks"));
    const Json& pharmacy = member(answer, "pharmacy");
    if (pharmacy.is_object() && member(pharmacy, "enabled") == Json(true)) {
        storeDeviceJson(connection, "rv.pharmacy", Json{{"enabled", true}});
        return;
    }
    for (const char* key : {"rv.pharmacy", "rv.catalog", "rv.denylist"})
        removeDeviceValue(connection, key);
}

void storePharmacy(SqliteConnection& connection, const Json& catalogData,
                   const std::optional<Json>& denylistData,
                   const std::optional<std::string>& fetchedAt)
{
    storeDeviceJson(connection, "rv.catalog", Json{{"data", catalogData}});
    if (denylistData && fetchedAt)
        storeDeviceJson(connection, "rv.denylist",
                        Json{{"fetched_at", *fetchedAt}, {"data", *denylistData}});
    else
        removeDeviceValue(connection, "rv.denylist");
}

} // namespace pos::test
