// The list pages and paths of the fake business server's back-office routes.
#pragma once

#include "tests/support/fake_http_server.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace pos::test {

// The answer of a list endpoint: the rows of page "page" of "per_page" (else `pageSize`), with
// "meta" "current_page" and "last_page".
FakeAnswer pagedAnswer(const nlohmann::ordered_json& rows, const RecordedRequest& request,
                       std::size_t pageSize);
// The decoded path segment at `index` below the API root ("customers/a%2Fb" gives "a/b" at 1).
std::string pathSegment(const RecordedRequest& request, int index);

} // namespace pos::test
