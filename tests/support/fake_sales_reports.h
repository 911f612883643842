// The sales report endpoints of the fake business server: sales (compared and per location),
// profit, best sellers, the stock value and their CSV exports.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <QDate>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace pos::test {

class FakeSalesBook;

// Installs its routes beside the back office, whose manager tokens it takes. Tests set the
// answers' "data" before the calls; every route wants a live token. Each report answers with
// its figures at the request's "location_id" when it has some there, else with the figures of
// all locations.
class FakeSalesReports {
public:
    FakeSalesReports(FakeBusinessServer& server, const FakeBackOffice& backOffice);

    // When set, the sales figures, the profit and the best sellers are the book's over the
    // request's "from" to "to" (today when it names none), "previous" the as many days before;
    // `sales`, `profit` and `bestSellers` are then unused.
    const FakeSalesBook* book = nullptr;
    // When set, the stock value at the request's "location_id", or of all locations, figured
    // from the stock as it stands; `stock` and `stockAt` are then unused.
    std::function<Json(const std::optional<std::string>& locationId)> stockValue;
    // The day the book's reports count to when the request names none.
    std::function<QDate()> today;
    // "current" and "previous"; "previous" is left out unless "compare" is "1".
    Json sales;
    std::map<std::string, Json> salesAt; // by location id
    Json profit;
    std::map<std::string, Json> profitAt;
    bool profitRefused = false; // 403 for a role that may not see costs
    Json bestSellers = Json::array();
    std::map<std::string, Json> bestSellersAt;
    Json stock; // "total" and "locations"
    std::map<std::string, Json> stockAt;
    // The CSV of every export; empty: the report the export names, at its location, as CSV
    // with its amounts in major units ("22916.66").
    QByteArray exportBytes;
    std::optional<std::string> exportName; // the file name its answer suggests (none: no name)

private:
    void addRoutes(FakeBusinessServer& server);
    struct Range {
        QDate from;
        QDate to;
        std::optional<std::string> location;
    };
    Range rangeOf(const RecordedRequest& request) const;
    Json salesFigures(const RecordedRequest& request) const;
    Json profitFigures(const RecordedRequest& request) const;
    Json stockFigures(const RecordedRequest& request) const;
    Json bestSellerRows(const RecordedRequest& request) const;
    FakeAnswer salesReport(const RecordedRequest& request) const;
    FakeAnswer exportFile(const QString& kind, const RecordedRequest& request) const;
    QByteArray csvOf(const QString& kind, const RecordedRequest& request) const;
};

} // namespace pos::test
