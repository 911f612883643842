// The sales report endpoints of the fake business server.
#include "tests/support/fake_sales_reports.h"

#include "pos_core/json.h"
#include "tests/support/fake_sales_book.h"

#include <cstdlib>

namespace pos::test {
namespace {

// Answers the report requests either from figures set by hand or from live sources. Each figure
// method makes that choice itself: with a book, or a stock function for the stock value, it reads
// the request's range and location and asks the source, else it picks the preset for the location.
// The JSON routes and the CSV exports both go through these methods, so an export generated here
// carries the same figures as its report. The handlers read the members when a request arrives, so
// a change made between two calls shows in the next answer.
FakeAnswer data(const Json& value)
{
    return FakeAnswer::json(200, {{"data", value}});
}

// The figures of the request's location when there are some, else those of all locations.
const Json& atLocation(const Json& all, const std::map<std::string, Json>& byLocation,
                       const RecordedRequest& request)
{
    // An unknown location and a missing one end the same way, at the figures for all. The result
    // refers to one of the two arguments, so they must outlive it.
    const auto location = request.queryItem(QStringLiteral("location_id"));
    const auto found = location ? byLocation.find(location->toStdString()) : byLocation.end();
    return found != byLocation.end() ? found->second : all;
}

// A CSV cell of a figure: an amount in minor units written in major units ("-12.05"), any other
// value as its JSON text without quotes.
QByteArray cellOf(const Json& value, bool amount)
{
    if (amount && value.is_number_integer()) {
        const std::int64_t minor = value.get<std::int64_t>();
        // The sign is written apart because whole division loses it for small amounts: -5 gives 0
        // and 5, written "-0.05". The cents are padded to two digits, so -1205 does not become
        // "-12.5".
        const std::int64_t whole = std::llabs(minor) / 100, cents = std::llabs(minor) % 100;
        return (minor < 0 ? "-" : "") + QByteArray::number(whole) + '.' +
            QByteArray::number(cents).rightJustified(2, '0');
    }
    if (value.is_string()) {
        QByteArray text = QByteArray::fromStdString(value.get<std::string>());
        if (!text.contains(',') && !text.contains('"'))
            return text;
        // Text with a comma or a quote is put in quotes and its own quotes are doubled, so it
        // stays one cell.
        return '"' + text.replace('"', "\"\"") + '"';
    }
    return value.is_null() ? QByteArray() : QByteArray::fromStdString(value.dump());
}

// Names a field of a row, which is also its heading, and says whether to write it as money.
struct CsvColumn {
    const char* key;
    bool amount;
};

// Writes the heading even when there are no rows. A field a row lacks becomes an empty cell, which
// keeps the columns in line. The last column is found by its address, so the loops must go over
// the columns by reference, not by copy.
QByteArray csvRows(const Json& rows, std::initializer_list<CsvColumn> columns)
{
    QByteArray csv;
    for (const CsvColumn& column : columns)
        csv += QByteArray(column.key) + (&column == std::prev(columns.end()) ? "\n" : ",");
    for (const Json& row : rows)
        if (row.is_object())
            for (const CsvColumn& column : columns)
                csv += cellOf(row.value(column.key, Json()), column.amount) +
                    (&column == std::prev(columns.end()) ? "\n" : ",");
    return csv;
}

} // namespace

FakeSalesReports::FakeSalesReports(FakeBusinessServer& server, const FakeBackOffice& /*signedInBy*/)
{
    // The starting figures are those of a business that has sold nothing: zeros, with null where
    // an average or a margin would need a sale.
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

// The handlers keep `this`, so the object must stay where it is for as long as the server can call
// them.
void FakeSalesReports::addRoutes(FakeBusinessServer& server)
{
    const auto on = [&server](const QString& path, auto answer) { server.on("GET", path, answer); };
    on(QStringLiteral("reports/sales"),
       [this](const RecordedRequest& r) { return salesReport(r); });
    on(QStringLiteral("reports/profit"), [this](const RecordedRequest& r) {
        return profitRefused ? FakeAnswer::error(403, "forbidden") : data(profitFigures(r));
    });
    on(QStringLiteral("reports/best-sellers"),
       [this](const RecordedRequest& r) { return data(bestSellerRows(r)); });
    on(QStringLiteral("reports/inventory-value"),
       [this](const RecordedRequest& r) { return data(stockFigures(r)); });
    // `kind` is captured by value, and the literal it points to lasts for the whole run, so it is
    // still valid when the request comes.
    for (const char* kind : {"sales", "profit", "best-sellers", "inventory-value"})
        on(QStringLiteral("reports/%1/export").arg(QLatin1String(kind)),
           [this, kind](const RecordedRequest& r) {
               return exportFile(QString::fromLatin1(kind), r);
           });
}

// Each end falls back by itself when it is missing or no valid ISO date. With only "from" as 1
// March and today 5 March, the range is 1 to 5 March.
FakeSalesReports::Range FakeSalesReports::rangeOf(const RecordedRequest& request) const
{
    const QDate fallback = today ? today() : QDate::currentDate();
    const auto dateOf = [&](const char* key) {
        const QDate date = QDate::fromString(
            request.queryItem(QString::fromLatin1(key)).value_or(QString()), Qt::ISODate);
        return date.isValid() ? date : fallback;
    };
    const auto location = request.queryItem(QStringLiteral("location_id"));
    return {dateOf("from"), dateOf("to"),
            location ? std::optional(location->toStdString()) : std::nullopt};
}

Json FakeSalesReports::salesFigures(const RecordedRequest& request) const
{
    if (!book)
        return atLocation(sales, salesAt, request);
    const Range range = rangeOf(request);
    // Both ends count, hence the + 1: 8 to 14 March is 7 days, so the previous period runs from 1
    // to 7 March, right up to the day before "from".
    const qint64 days = range.from.daysTo(range.to) + 1;
    return {{"current", book->totals(range.from, range.to, range.location)},
            {"previous",
             book->totals(range.from.addDays(-days), range.from.addDays(-1), range.location)}};
}

Json FakeSalesReports::profitFigures(const RecordedRequest& request) const
{
    if (!book)
        return atLocation(profit, profitAt, request);
    const Range range = rangeOf(request);
    return book->profit(range.from, range.to, range.location);
}

Json FakeSalesReports::stockFigures(const RecordedRequest& request) const
{
    if (!stockValue)
        return atLocation(stock, stockAt, request);
    // Only the location is used; the stock value has no dates.
    return stockValue(rangeOf(request).location);
}

Json FakeSalesReports::bestSellerRows(const RecordedRequest& request) const
{
    // Ten rows unless the request says otherwise. A limit that is not a number converts to 0 and
    // gives no rows.
    const auto limit = request.queryItem(QStringLiteral("limit")).value_or(QStringLiteral("10"));
    if (book) {
        const Range range = rangeOf(request);
        return book->bestSellers(range.from, range.to, range.location, limit.toULongLong());
    }
    Json rows = Json::array();
    for (const Json& row : atLocation(bestSellers, bestSellersAt, request))
        if (rows.size() < limit.toULongLong())
            rows.push_back(row);
    return rows;
}

FakeAnswer FakeSalesReports::salesReport(const RecordedRequest& request) const
{
    // The previous period is worked out in any case and then dropped unless it was asked for. The
    // check for an object matters because a test may set `sales` to something else, and erasing by
    // key would throw.
    Json report = salesFigures(request);
    if (request.queryItem(QStringLiteral("compare")) != QStringLiteral("1") && report.is_object())
        report.erase("previous");
    return data(report);
}

// Bytes set by a test go out for every kind of export, whatever the request asks for.
FakeAnswer FakeSalesReports::exportFile(const QString& kind, const RecordedRequest& request) const
{
    FakeAnswer answer = FakeAnswer::bytes(
        200, "text/csv", exportBytes.isEmpty() ? csvOf(kind, request) : exportBytes);
    if (exportName)
        answer.withHeader("Content-Disposition",
                          QByteArray("attachment; filename=\"") + exportName->c_str() + '"');
    return answer;
}

QByteArray FakeSalesReports::csvOf(const QString& kind, const RecordedRequest& request) const
{
    if (kind == QLatin1String("profit"))
        return csvRows(
            Json::array({profitFigures(request)}),
            {{"revenue", true}, {"cost", true}, {"profit", true}, {"margin_percent", false}});
    if (kind == QLatin1String("best-sellers"))
        return csvRows(bestSellerRows(request),
                       {{"name", false}, {"quantity", false}, {"revenue", true}});
    // One line for each location; the overall total is not exported.
    if (kind == QLatin1String("inventory-value"))
        return csvRows(stockFigures(request).value("locations", Json::array()),
                       {{"location", false}, {"value", true}});
    // Any kind not matched above ends here, which among the installed routes is "sales". Only the
    // current period is written, even when the request asks to compare.
    return csvRows(Json::array({salesFigures(request).value("current", Json())}),
                   {{"net", true},
                    {"sales", false},
                    {"average_sale", true},
                    {"returns", true},
                    {"discounts", true},
                    {"tax", true}});
}

} // namespace pos::test
