// One page of a back-office list answer, for the screens that read on page by page.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace pos::app {

struct JsonPage {
    std::vector<Json> items;
    bool hasMore = false;
};

// The answer's "data" rows and whether the server has pages after this one. A row that is no
// object throws, so a loader shows it as a failure.
JsonPage jsonPageOf(const Json& response);

} // namespace pos::app
