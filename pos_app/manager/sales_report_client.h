// The sales reports: today's figures, and the report of a period and store as the screen shows
// it, every figure read once, when it is loaded, so a figure that does not read fails the load
// instead of showing as 0; and the report's exports.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/today_report.h"
#include "pos_core/decimal.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

class ManagerApi;

// The filters of the report and of its exports, as the filter bar holds them.
struct SalesFilters {
    QString from; // isoDate text
    QString to;
    std::optional<QString> locationId; // none: all locations

    // "from", "to" and "location_id" when a location is chosen.
    ApiTexts range() const;
};

struct SalesFigures {
    std::int64_t net = 0;
    std::int64_t sales = 0;
    std::optional<std::int64_t> averageSale; // none when the server has none
    std::int64_t returns = 0;
    std::int64_t discounts = 0;
    std::int64_t tax = 0;
    std::optional<std::int64_t> previousNet; // only when "previous" is an object
};

struct ProfitFigures {
    std::int64_t revenue = 0;
    std::int64_t cost = 0;
    std::int64_t profit = 0;
    std::optional<QString> marginPercent; // the number as the server wrote it
};

struct SoldProduct {
    QString name;
    core::Decimal quantity; // zero when absent
    std::int64_t revenue = 0;
};

struct StockAt {
    QString location;
    std::int64_t value = 0;
};

struct StoreSales {
    QString name;
    std::int64_t sales = 0;
    std::int64_t net = 0;
    std::int64_t returns = 0;
};

struct SalesReport {
    SalesFigures sales;
    std::optional<ProfitFigures> profit; // none when its request failed in any way
    std::vector<SoldProduct> bestSellers;
    std::int64_t stockTotal = 0;
    std::vector<StockAt> stock;
    std::vector<StoreSales> stores; // empty when a location is chosen
};

// The reports the server exports as a file, in the menu's order.
enum class SalesExport { sales, profit, bestSellers, inventoryValue };
inline constexpr SalesExport salesExports[] = {
    SalesExport::sales, SalesExport::profit, SalesExport::bestSellers, SalesExport::inventoryValue};
// The report's name in the server's paths ("best-sellers"), also the file's name when it has none.
QString exportWord(SalesExport kind);

// One request after the other: sales (compared), profit, best sellers (20), the stock value,
// and with all locations each location's sales. A sales answer without a "current" object, or
// any figure that is neither a number nor null, or a quantity that does not read, is a
// core::TypeError.
QCoro::Task<SalesReport> loadSalesReport(const ManagerApi& api, SalesFilters filters);

// Today's and yesterday's sales figures.
QCoro::Task<TodayReport> loadTodayReport(const ManagerApi& api);

// The report of `kind` over the filters' range, as the server's file.
// Not watched: a refused file never ends the manager session.
QCoro::Task<DownloadedFile> exportSalesReport(const ManagerApi& api, SalesExport kind,
                                              SalesFilters filters);

} // namespace pos::app
