// Writes of the bootstrap document: device values, staff members and number blocks.
#include "pos_app/device/bootstrap_store.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/device/pharmacy_lists.h"
#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/pos/stored_currency.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pos::app {

namespace {

// Deletes the rows of `table` whose id is not in `ids` (all of them for an empty list). The
// ids travel as one bound JSON list.
void deleteRowsNotIn(SqliteConnection& connection, const char* deleteSql,
                     const std::vector<std::string>& ids)
{
    // The SQL text stays the same however many ids there are, so one cached statement serves every
    // list length.
    auto remove = connection.prepare(deleteSql);
    remove.bind(1, Json(ids).dump());
    remove.step();
}

// Accepts the limit as JSON text or as a number and stores either as text; any other kind, null
// included, rejects the member with BadRow.
std::string discountLimitText(const Json& member)
{
    const Json& limit = pulled::member(member, "discount_limit_percent");
    if (!limit.is_string() && !limit.is_number())
        throw BadRow("\"discount_limit_percent\" is neither text nor a number");
    return textForm(limit);
}

} // namespace

// Upserts each listed member, then deletes the rest. No transaction is opened here: if the third
// member is bad, the first two are already written, and only a rollback by the caller undoes them.
// In the upsert, unqualified columns mean the row before the update, so both CASE expressions test
// the old verifier version. With a verifier for version 3 and an incoming PIN version 4, both
// verifier columns become NULL, as neither CASE has an ELSE.
void storeStaff(SqliteConnection& connection, const Json& staff)
{
    if (!staff.is_array())
        throw core::TypeError("The staff list is not a list");
    // The verifier stays only while its version is the member's PIN version.
    auto upsert = connection.prepare(
        "INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
        "pin_version) VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
        "name = excluded.name, role = excluded.role, permissions = excluded.permissions, "
        "discount_limit_percent = excluded.discount_limit_percent, "
        "pin_version = excluded.pin_version, "
        "pin_verifier = CASE WHEN pin_verifier_version = excluded.pin_version "
        "THEN pin_verifier END, "
        "pin_verifier_version = CASE WHEN pin_verifier_version = excluded.pin_version "
        "THEN pin_verifier_version END");
    std::vector<std::string> listed;
    for (const Json& member : staff) {
        if (!member.is_object())
            throw BadRow("a staff member is not an object");
        const std::string id = pulled::text(member, "id");
        upsert.bind(1, id)
            .bind(2, pulled::text(member, "name"))
            .bind(3, pulled::text(member, "role"))
            .bind(4, pulled::member(member, "permissions").dump())
            .bind(5, discountLimitText(member))
            .bind(6, pulled::wholeNumber(member, "pin_version"));
        // An upsert returns no rows, so a single step runs it to its end.
        upsert.step();
        // SQLite refuses to bind to a statement that has been stepped and not reset, so this must
        // come before the next member's binds.
        upsert.reset();
        listed.push_back(id);
    }
    // Comes after the loop, when the list of ids is complete; run earlier, it would delete members
    // still to be read, along with their verifiers.
    deleteRowsNotIn(connection,
                    "DELETE FROM staff_members WHERE id NOT IN (SELECT value FROM json_each(?))",
                    listed);
}

// Blocks are removed by activation, not by absence: a block of this activation that the list no
// longer names stays. A listed block that carries another activation's id is written by the loop
// and then deleted at the end. As in storeStaff, undoing a partial write is left to the caller's
// transaction.
void storeBlocks(SqliteConnection& connection, std::string_view activationId, const Json& blocks)
{
    if (!blocks.is_array())
        throw core::TypeError("The number blocks are not a list");
    // An update leaves next_value alone: numbers already taken are never handed out again.
    auto upsert = connection.prepare(
        "INSERT INTO number_blocks (id, activation_id, epoch, series, number_prefix, "
        "start_value, end_value, next_value) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
        "ON CONFLICT (id) DO UPDATE SET activation_id = excluded.activation_id, "
        "epoch = excluded.epoch, series = excluded.series, "
        "number_prefix = excluded.number_prefix, start_value = excluded.start_value, "
        "end_value = excluded.end_value");
    for (const Json& block : blocks) {
        if (!block.is_object())
            throw BadRow("a number block is not an object");
        // Bound twice, as start_value and as next_value, so a new block begins at its first
        // number. For a known block only start_value is updated from it.
        const std::int64_t start = pulled::wholeNumber(block, "start_value");
        upsert.bind(1, pulled::text(block, "id"))
            .bind(2, pulled::text(block, "register_activation_id"))
            .bind(3, pulled::wholeNumber(block, "epoch"))
            .bind(4, pulled::text(block, "series"))
            .bind(5, pulled::text(block, "number_prefix"))
            .bind(6, start)
            .bind(7, pulled::wholeNumber(block, "end_value"))
            .bind(8, start);
        upsert.step();
        upsert.reset();
    }
    auto remove = connection.prepare("DELETE FROM number_blocks WHERE activation_id <> ?");
    remove.bind(1, activationId);
    remove.step();
}

std::int64_t remainingNumbers(SqliteConnection& connection, std::string_view activationId,
                              std::string_view series)
{
    // Caps what one block may add at 2^31, so the 64-bit sum could overflow only with about 2^32
    // blocks.
    constexpr __int128 mostPerBlock = __int128{1} << 31;
    auto blocks = connection.prepare(
        "SELECT end_value, next_value FROM number_blocks WHERE activation_id = ? AND series = ?");
    blocks.bind(1, activationId).bind(2, series);
    std::int64_t remaining = 0;
    while (blocks.step()) {
        // In 128 bits: the server's values may lie anywhere in 64 bits.
        const __int128 free = __int128{blocks.int64(0)} - blocks.int64(1) + 1;
        // Both ends count: end 100 with next 41 leaves 60 numbers. A used-up block with next 101
        // gives 0, and the clamp keeps a next_value further past the end from taking numbers away
        // from the other blocks.
        remaining += static_cast<std::int64_t>(std::clamp<__int128>(free, 0, mostPerBlock));
    }
    return remaining;
}

std::optional<std::string> unreadableCurrency(const Json& data)
{
    return currencyFault(pulled::member(data, "currency"));
}

// Writes the parts one after another without a transaction of its own, so a throw partway leaves
// the earlier values stored unless the caller rolls back. An unreadable currency does not throw;
// it comes back as a note.
PullNotes storeBootstrap(SqliteConnection& connection, const Json& data)
{
    if (!data.is_object())
        throw core::TypeError("The bootstrap has no data object");
    // Both objects are fetched before the first write, so a failure to get either one leaves the
    // connection untouched.
    const Json& activation = pulled::object(data, "activation");
    const Json& staff = pulled::object(data, "staff");
    const auto store = [&](std::string_view key, const Json& value) {
        DeviceValueAccess::setJson(connection, key, value);
    };
    store(DeviceKeys::device, pulled::member(data, "device"));
    store(DeviceKeys::activation, activation);
    // Each of these keys serves both as the member's name in the document and as the name it is
    // stored under.
    for (const auto key : {DeviceKeys::cashRegister, DeviceKeys::location, DeviceKeys::posSettings})
        store(key, pulled::member(data, key));
    // One unreadable currency must not stop every later sync: the last good one stays.
    PullNotes notes;
    if (const auto why = unreadableCurrency(data))
        notes.push_back("kept the last good currency; the bootstrap's currency " +
                        pulled::idForLog(data, "currency") + " is unreadable: " + *why);
    else
        store(DeviceKeys::currency, pulled::member(data, "currency"));
    const Json& support = pulled::member(data, "support");
    // A null support is stored as {"off": true}, so the stored value is an object in that case
    // too.
    store(DeviceKeys::support, support.is_null() ? Json{{"off", true}} : support);
    store(DeviceKeys::receipt, pulled::member(data, "receipt"));
    // Stored through setValue as plain text, unlike the JSON values written by the helper above.
    DeviceValueAccess::setValue(connection, DeviceKeys::offlineLimitHours,
                                textForm(pulled::member(data, "offline_limit_hours")));
    DeviceValueAccess::setValue(connection, DeviceKeys::staffVersion,
                                pulled::text(staff, "version"));
    storeStaff(connection, pulled::list(staff, "staff"));
    // The id comes from the same document's activation, so after this call only blocks of that
    // activation remain.
    storeBlocks(connection, pulled::text(activation, "id"), pulled::list(data, "number_blocks"));
    const Json& pharmacy = pulled::member(data, "pharmacy");
    // Only the JSON boolean true turns the pharmacy on; the text "true" or the number 1 does not,
    // and leads to forgetPharmacy like false does.
    if (pulled::member(pharmacy, "enabled") == Json(true))
        store(DeviceKeys::rvPharmacy, Json{{"enabled", true}});
    else
        forgetPharmacy(connection);
    return notes;
}

// Takes no connection and writes nothing, so it can be called before or without storing the
// document.
std::int64_t bootstrapServerMs(const Json& data)
{
    return pulled::wholeNumber(pulled::object(data, "server_time"), "unix_ms");
}

} // namespace pos::app
