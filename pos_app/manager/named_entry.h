// A row of the business's simple lists: a category, a tax or a supplier.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace pos::app {

struct NamedEntry {
    std::string id;
    std::string name;
    std::optional<std::string> rate; // a tax's rate in its text form; none for the others

    // "id" and "name" are required texts; a BadRow otherwise.
    static NamedEntry fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
