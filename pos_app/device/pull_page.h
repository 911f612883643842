// The envelope of one page of a server pull.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

// One page's "data": its rows, the token of the next page and, for catalogue streams, the
// stream position to store with it and the server's time.
struct PullPage {
    nlohmann::ordered_json rows; // a list
    std::optional<std::string> nextPage;
    std::optional<std::int64_t> cursor;
    std::optional<std::int64_t> serverMs; // present whenever cursor is

    // Reads a whole answer. Throws a TypeError when "data" is no object, "rows" no list,
    // "next_page" neither text nor null, or a present "cursor" is not a whole number within
    // 64 bits or comes without "server_time"."unix_ms": such a page is refused as a whole.
    static PullPage of(nlohmann::ordered_json answer);
};

} // namespace pos::app
