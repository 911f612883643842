// A location of the business: a store, or a place of another type such as a warehouse.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace pos::app {

struct Place {
    std::string id;
    std::string name;
    std::string type = "store"; // when the server leaves it out
    bool isActive = true;       // false only when the server says exactly false

    // A store sells; every other type (a warehouse, ...) only keeps stock.
    bool isStore() const { return type == "store"; }

    // "id" and "name" are required texts, "type" text when present; a BadRow otherwise.
    static Place fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
