// The stock calls of the back office: what is low, the levels and movements, the counts and
// their steps, an adjustment, the goods received from a supplier, and the transfers between
// locations with their steps.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/barcode_hit.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/stock_records.h"
#include "pos_app/manager/transfer_info.h"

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

// Goods that arrived from a supplier, one line per scanned code.
struct GoodsReceipt {
    std::string supplierId;
    std::string locationId;
    std::string supplierReference; // the supplier's delivery note; sent only when not blank
    std::vector<ScannedLine> lines;
    // The same key for every try of one delivery, so a server that took it once takes it only
    // once; no key is sent when empty.
    std::string idempotencyKey = {};
};

struct NewTransfer {
    std::string fromLocationId;
    std::string toLocationId;
    std::string note; // sent only when not blank
    std::vector<ScannedLine> lines;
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

// Stock goes up by each line as scanned (the server knows a pack by its code); gives the goods
// receipt's number.
QCoro::Task<std::string> receive(const ManagerApi& api, GoodsReceipt receipt);

QCoro::Task<ResultPage<TransferInfo>> transfers(const ManagerApi& api,
                                                std::optional<std::string> status, int page = 1);
QCoro::Task<TransferInfo> transfer(const ManagerApi& api, std::string id);
// One item per variant in the order it was first scanned, a pack counted in base units.
QCoro::Task<TransferInfo> createTransfer(const ManagerApi& api, NewTransfer newTransfer);
QCoro::Task<TransferInfo> sendTransfer(const ManagerApi& api, std::string id);
QCoro::Task<TransferInfo> receiveTransfer(const ManagerApi& api, std::string id);
QCoro::Task<TransferInfo> cancelTransfer(const ManagerApi& api, std::string id);

// What the calls send, keys in the server's order.
ApiTexts levelsQuery(const LevelsQuery& query, int page);
ApiTexts movementsQuery(const std::optional<std::string>& type, int page);
nlohmann::ordered_json countLinesBody(const std::vector<CountedLine>& lines);
nlohmann::ordered_json adjustmentBody(const Adjustment& adjustment);

} // namespace stock_api
} // namespace pos::app
