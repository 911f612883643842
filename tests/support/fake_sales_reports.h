// The sales report endpoints of the fake business server: sales (compared and per location),
// profit, best sellers, the stock value and their CSV exports.
#pragma once

#include "tests/support/fake_back_office.h"

#include <nlohmann/json.hpp>

#include <QByteArray>

#include <map>
#include <optional>
#include <string>

namespace pos::test {

// Installs its routes beside the back office, whose manager tokens it takes. Tests set the
// answers' "data" before the calls; every route wants a live token.
class FakeSalesReports {
public:
    using Json = nlohmann::ordered_json;

    FakeSalesReports(FakeBusinessServer& server, const FakeBackOffice& backOffice);

    // "current" and "previous"; "previous" is left out unless "compare" is "1".
    Json sales;
    std::map<std::string, Json> salesAt; // by location id; else `sales`
    Json profit;
    bool profitRefused = false; // 403 for a role that may not see costs
    Json bestSellers = Json::array();
    Json stock; // "total" and "locations"
    // The CSV of an export, and the file name its answer suggests (none: no name).
    QByteArray exportBytes = "name,value\n";
    std::optional<std::string> exportName;

private:
    void addRoutes(FakeBusinessServer& server);
    FakeAnswer salesReport(const RecordedRequest& request) const;
    FakeAnswer exportFile() const;

    const FakeBackOffice& m_backOffice;
};

} // namespace pos::test
