// The sales report endpoints of the fake business server.
#include "tests/support/fake_sales_reports.h"

namespace pos::test {
namespace {

using Json = nlohmann::ordered_json;

FakeAnswer data(const Json& value)
{
    return FakeAnswer::json(200, {{"data", value}});
}

} // namespace

FakeSalesReports::FakeSalesReports(FakeBusinessServer& server, const FakeBackOffice& backOffice)
    : m_backOffice(backOffice)
{
    sales = {{"current",
              {{"net", 0},
               {"sales", 0},
               {"average_sale", nullptr},
               {"returns", 0},
               {"discounts", 0},
               {"tax", 0}}},
             {"previous", {{"net", 0}}}};
    profit = {{"revenue", 0}, {"cost", 0}, {"profit", 0}, {"margin_percent", nullptr}};
    stock = {{"total", 0}, {"locations", Json::array()}};
    addRoutes(server);
}

void FakeSalesReports::addRoutes(FakeBusinessServer& server)
{
    const auto on = [this, &server](const QString& path, auto answer) {
        server.on("GET", path, [this, answer](const RecordedRequest& request) {
            if (!m_backOffice.tokens.contains(bearerOf(request)))
                return FakeAnswer::error(401, "unauthenticated");
            return answer(request);
        });
    };
    on(QStringLiteral("reports/sales"),
       [this](const RecordedRequest& r) { return salesReport(r); });
    on(QStringLiteral("reports/profit"), [this](const RecordedRequest&) {
        return profitRefused ? FakeAnswer::error(403, "forbidden") : data(profit);
    });
    on(QStringLiteral("reports/best-sellers"), [this](const RecordedRequest& r) {
        const auto limit = r.queryItem(QStringLiteral("limit")).value_or(QStringLiteral("10"));
        Json rows = Json::array();
        for (const Json& row : bestSellers)
            if (rows.size() < limit.toULongLong())
                rows.push_back(row);
        return data(rows);
    });
    on(QStringLiteral("reports/inventory-value"),
       [this](const RecordedRequest&) { return data(stock); });
    for (const char* kind : {"sales", "profit", "best-sellers", "inventory-value"})
        on(QStringLiteral("reports/%1/export").arg(QLatin1String(kind)),
           [this](const RecordedRequest&) { return exportFile(); });
}

FakeAnswer FakeSalesReports::salesReport(const RecordedRequest& request) const
{
    const auto location = request.queryItem(QStringLiteral("location_id"));
    const auto found = location ? salesAt.find(location->toStdString()) : salesAt.end();
    Json report = found != salesAt.end() ? found->second : sales;
    if (request.queryItem(QStringLiteral("compare")) != QStringLiteral("1") && report.is_object())
        report.erase("previous");
    return data(report);
}

FakeAnswer FakeSalesReports::exportFile() const
{
    FakeAnswer answer = FakeAnswer::bytes(200, "text/csv", exportBytes);
    if (exportName)
        answer.withHeader("Content-Disposition",
                          QByteArray("attachment; filename=\"") + exportName->c_str() + '"');
    return answer;
}

} // namespace pos::test
