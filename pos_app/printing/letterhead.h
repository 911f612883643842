// The store's own words at the top and bottom of every receipt, read once from the device values
// the sync stores ("receipt", "location", "register").
#pragma once

#include "pos_core/json.h"

#include <optional>
#include <string>

namespace pos::app {

class SqliteConnection;

// Each text none when its value is absent, null or no text.
struct Letterhead {
    std::optional<std::string> businessName;
    // Of the receipt template "80", whatever the paper.
    std::optional<std::string> header;
    std::optional<std::string> taxNumber;
    std::optional<std::string> footer;
    std::optional<std::string> locationName;
    std::optional<std::string> registerName;

    bool operator==(const Letterhead&) const = default;
};

// Never throws: a value of another shape gives none of its texts.
Letterhead readLetterhead(const Json& receipt, const Json& location, const Json& cashRegister);
// The three device values as stored; one that does not read as JSON is taken as absent.
Letterhead storedLetterhead(SqliteConnection& connection);

} // namespace pos::app
