#pragma once

#include "pos_core/json.h"

// A seeding kit for tests and benchmarks: writes the rows and device values that the server
// pulls write, from objects shaped as the server sends them, the way the device service stores
// them. Every function runs on an open connection (inside AppDatabase::run or ::transaction),
// so a test decides what commits together.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace pos::app {
class SqliteConnection;
}

namespace pos::test {

using pos::app::SqliteConnection;

// One page of a catalogue stream ("taxes", "units", "categories", "brands", "products",
// "variants", "pack_sizes", "barcodes", "stock_levels"): each column from the key of the same
// name; a row with "deleted_at" set deletes the local row; a known row is updated in place
// (it keeps its rowid, and so its search entry). Brands are read and not stored. Throws on a
// row the pull would refuse (a required text that is not text, a price that is not a number).
void writeCatalogRows(SqliteConnection& connection, std::string_view stream, const Json& rows);

// The page's cursor, as the pull stores it with the page.
void storeSyncCursor(SqliteConnection& connection, std::string_view stream, std::int64_t cursor);

// Number blocks as the server issues them ("id", "register_activation_id", "epoch", "series",
// "number_prefix", "start_value", "end_value"): a block already stored keeps its next value;
// afterwards every block of another activation is gone.
void storeNumberBlocks(SqliteConnection& connection, std::string_view activationId,
                       const Json& blocks);

// A device value, as the device service writes it: JSON with setJson, text with setValue.
void storeDeviceJson(SqliteConnection& connection, std::string_view key, const Json& value);
void storeDeviceText(SqliteConnection& connection, std::string_view key, std::string_view value);
void removeDeviceValue(SqliteConnection& connection, std::string_view key);

// The device values of a bootstrap answer: "device", "register", "location", "pos_settings",
// "currency", "receipt", "activation" as sent (a missing record as JSON null); "support" or
// {"off": true}; "offline_limit_hours" as text ("null" when absent); "staff_version"; the
// pharmacy switch (on: {"enabled": true}; off: the three pharmacy values removed); its staff
// (a member keeps the PIN verifier while the PIN version is unchanged; unlisted members go);
// and its number blocks. The clock anchor is left to TrustedClock::anchor in the same
// transaction.
void storeBootstrap(SqliteConnection& connection, const Json& answer);

// The pharmacy pull's values: "rv.catalog" = {"data": catalogData}; "rv.denylist" =
// {"fetched_at": fetchedAt, "data": denylistData}, removed when either is missing.
void storePharmacy(SqliteConnection& connection, const Json& catalogData,
                   const std::optional<Json>& denylistData,
                   const std::optional<std::string>& fetchedAt);

// The store's recent documents as the documents pull stores them: the returns whose outbox
// record is synced become reflected, then store_sales and open_quotations hold exactly these
// sale and quotation objects.
void storeDocuments(SqliteConnection& connection, const Json& sales, const Json& quotations);

} // namespace pos::test
