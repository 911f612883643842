// The catalogue streams of the server and how each row of them is stored.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace pos::app {

class SqliteConnection;

// The streams in the order they are pulled: later tables refer to earlier ones.
inline constexpr std::array<std::string_view, 9> catalogStreamNames{
    "taxes",    "units",      "categories", "brands",      "products",
    "variants", "pack_sizes", "barcodes",   "stock_levels"};

// The truth of a server flag: the JSON true, the number 1 or the text "1"; anything else,
// or no value, is false.
bool isTruthy(const Json& value);

// Writes the rows of one stream on an open connection, its statements prepared once. Each
// column comes from the row's key of the same name. A row with "deleted_at" set deletes the
// local row of its id (stock levels are always written); a known row is updated in place, so
// it keeps its rowid and its search entry. Brand rows are read and not stored.
class CatalogRowWriter {
public:
    // Throws std::invalid_argument for a stream that is not one of catalogStreamNames.
    CatalogRowWriter(SqliteConnection& connection, std::string_view stream);
    ~CatalogRowWriter();
    CatalogRowWriter(const CatalogRowWriter&) = delete;

    // Throws BadRow, writing nothing, for a row that cannot be stored.
    void write(const Json& row);

    // The key that names a row of this stream in a log line.
    std::string_view keyName() const;

private:
    struct Statements;
    std::unique_ptr<Statements> m_statements; // none for a stream that stores nothing
};

// A stream's stored cursor; none without one.
std::optional<std::int64_t> storedSyncCursor(SqliteConnection& connection, std::string_view stream);
void storeSyncCursor(SqliteConnection& connection, std::string_view stream, std::int64_t cursor);

} // namespace pos::app
