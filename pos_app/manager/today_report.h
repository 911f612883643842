// The business's sales figures for today and yesterday; money in integer minor units.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct SalesTotals {
    std::int64_t sales = 0; // how many sales
    std::int64_t returns = 0;
    std::int64_t returnsCount = 0;
    std::int64_t net = 0;
    std::optional<std::int64_t> averageSale;

    static SalesTotals fromJson(const nlohmann::ordered_json& totals);
};

struct BestSeller {
    std::string name;
    core::Decimal quantity;
    std::int64_t revenue = 0;
};

struct LocationSales {
    std::string name;
    std::int64_t sales = 0;
    std::int64_t total = 0;
};

struct TodayReport {
    SalesTotals today;
    SalesTotals yesterday;
    std::vector<BestSeller> bestSellers;
    std::vector<LocationSales> locations;

    // Every figure is required and must be a JSON integer; a BadRow otherwise, and a
    // FormatError for a best-seller quantity that is no decimal.
    static TodayReport fromJson(const nlohmann::ordered_json& report);
};

} // namespace pos::app
