// What the catalogue screens read beside the products themselves: a product waiting for
// approval.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace pos::app {

struct PendingProduct {
    std::string id;
    std::string name;        // empty when the server has none
    std::string submittedBy; // the "submitted_by" person's name; empty when none

    // "id" a required text, "submitted_by" an object or null; a BadRow otherwise.
    static PendingProduct fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
