// The business currency as the till keeps it, read so that a broken stored value costs only the
// money digits and selling, never the start.
#pragma once

#include "pos_core/json.h"

#include <optional>
#include <string>

namespace pos::app {

class SqliteConnection;

// Why money formatting cannot take the currency (MoneyFormat::apply would throw); none when it
// can, null included.
std::optional<std::string> currencyFault(const Json& currency);

// The stored device value "currency". A value that does not read is replaced by null (the
// default digits) and its fault kept: the till may not sell until a bootstrap stores a sound
// one, since amounts typed and shown in the wrong digits would be wrong by powers of ten.
struct StoredCurrency {
    Json value;
    std::optional<std::string> fault;

    // In any job on the database's worker.
    static StoredCurrency read(SqliteConnection& connection);
};

} // namespace pos::app
