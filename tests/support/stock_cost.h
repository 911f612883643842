// What the business's stock costs it: the cost of units of a variant, and the stock value
// report figured from the stock at each location as it stands.
#pragma once

#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::test {

class FakeCatalogue;

// `units` (decimal text, base units) of the variant at its "cost" a unit, in minor units
// truncated toward zero; 0 for a variant without a whole cost.
std::int64_t costOfUnits(const Json& variant, const std::string& units);

// The inventory-value report: "total" and "locations" [{"location", "value"}], each location's
// stock at cost, at the one location named or at every one in the catalogue's order.
Json stockValueOf(const FakeCatalogue& catalogue, const std::optional<std::string>& locationId);

} // namespace pos::test
