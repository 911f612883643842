// The stock calls of the back office: what is low, the levels and movements, the counts and
// their steps, and an adjustment.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/stock_records.h"

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class ManagerApi;

namespace stock_api {

// The levels asked for: at one place or all, and only those below zero or all.
struct LevelsQuery {
    std::optional<std::string> locationId;
    bool belowZero = false;
};

// One line of a count as typed: the counted quantity trimmed, none when left blank.
struct CountedLine {
    std::string variantId;
    std::optional<std::string> counted;

    bool operator==(const CountedLine&) const = default;
};

struct AdjustedLine {
    std::string variantId;
    std::string quantity; // signed decimal text ("-2.5")
};

struct Adjustment {
    std::string locationId;
    std::string reason;
    std::string note; // trimmed; null when blank
    std::vector<AdjustedLine> items;
};

QCoro::Task<std::vector<LowStockRow>> lowStock(const ManagerApi& api);
// 200 a page, `page` from 1.
QCoro::Task<ResultPage<LevelAtPlace>> levels(const ManagerApi& api, LevelsQuery query,
                                             int page = 1);
// 200 a page of the movements of `type`, or of every type.
QCoro::Task<ResultPage<StockMovement>> movements(const ManagerApi& api,
                                                 std::optional<std::string> type, int page = 1);

// 100 counts a page.
QCoro::Task<ResultPage<StockCountRow>> counts(const ManagerApi& api, int page = 1);
QCoro::Task<StockCount> count(const ManagerApi& api, std::string id);
// Starts a count at the place; the new count's id.
QCoro::Task<std::string> startCount(const ManagerApi& api, std::string locationId);
QCoro::Task<> saveCountLines(const ManagerApi& api, std::string countId,
                             std::vector<CountedLine> lines);
QCoro::Task<> completeCount(const ManagerApi& api, std::string countId);
QCoro::Task<> cancelCount(const ManagerApi& api, std::string countId);

QCoro::Task<> adjust(const ManagerApi& api, Adjustment adjustment);

// What the calls send, keys in the server's order.
ApiTexts levelsQuery(const LevelsQuery& query, int page);
ApiTexts movementsQuery(const std::optional<std::string>& type, int page);
nlohmann::ordered_json countLinesBody(const std::vector<CountedLine>& lines);
nlohmann::ordered_json adjustmentBody(const Adjustment& adjustment);

} // namespace stock_api
} // namespace pos::app
