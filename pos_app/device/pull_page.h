// The envelope of one page of a server pull.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pos::app {

// One page's "data": its rows, the token of the next page and, for catalogue streams, the
// stream position to store with it and the server's time.
struct PullPage {
    Json rows; // a list
    std::optional<std::string> nextPage;
    std::optional<std::int64_t> cursor;
    std::optional<std::int64_t> serverMs; // present whenever cursor is

    // Reads a whole answer. Throws a TypeError when "data" is no object, "rows" no list,
    // "next_page" neither text nor null, or a present "cursor" is not a whole number within
    // 64 bits or comes without "server_time"."unix_ms": such a page is refused as a whole.
    static PullPage of(Json answer);
};

// The rows of every page of a list, and whether the list was read to its last page. A list cut
// short says nothing of the rows after the cut, so no local row may be deleted for missing
// from it.
struct PulledList {
    Json rows = Json::array();
    bool whole = true;
};

// The pages of one list in one run. A server that names a page of this run again (1, 2, 1 …),
// or one that never ends its list, would be asked for ever: the trail stops there, after
// maxPages, and once what the run holds (the rows a whole-list pull keeps, and the page tokens)
// passes maxBytes, and says so for the log. What came before is kept; the next run asks again.
class PageTrail {
public:
    static constexpr int maxPages = 10'000;
    static constexpr std::size_t maxBytes = std::size_t{64} << 20;

    // Takes the "next_page" of the page just read, and the bytes of that page the caller keeps;
    // false when no further page is to be asked.
    bool follow(const std::optional<std::string>& nextPage, std::size_t keptBytes = 0);
    // The token to send for the next page; none for the first.
    const std::optional<std::string>& token() const { return m_token; }
    // A line for the log when the list was cut off; none after its last page.
    std::optional<std::string> cutNote(std::string_view list) const;
    bool cut() const { return m_end != End::last; }

private:
    enum class End { last, repeated, bounded, boundedBytes };
    std::optional<std::string> m_token;
    std::set<std::string> m_seen;
    int m_pages = 0;
    std::size_t m_bytes = 0;
    End m_end = End::last;
};

} // namespace pos::app
