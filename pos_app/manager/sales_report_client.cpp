// Loading and reading the sales reports.
#include "pos_app/manager/sales_report_client.h"

#include "pos_app/device/text_form.h"
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/server_object.h"
#include "pos_app/manager/settings_client.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <exception>

namespace pos::app {
namespace {

using namespace server_object;

// The "data" object of a report answer.
const Json& dataObject(const Json& answer, const char* report)
{
    // The reference points into `answer`, so the caller must keep that answer alive for as long as
    // it uses the result.
    const Json& data = pulled::member(answer, "data");
    if (!data.is_object())
        throw BadRow(std::string("the ") + report + " report has no data object");
    return data;
}

// The "current" figures of a sales report's data; required.
const Json& currentOf(const Json& data)
{
    // `loadSalesReport` and `storeSalesOf` both read their main figures through here, so an answer
    // without this object fails the load rather than giving a row of zeros.
    const Json& current = pulled::member(data, "current");
    if (!current.is_object())
        throw BadRow("the sales report has no current figures");
    return current;
}

SalesFigures salesFiguresOf(const Json& data)
{
    // "current" is checked first and must be there; "previous" may be missing, and then only the
    // comparison is lost.
    const Json& current = currentOf(data);
    const Json& previous = pulled::member(data, "previous");
    // An absent average stays none while the other current figures fall back to 0, so "no average"
    // and "an average of 0" remain apart. A "previous" object without "net" gives a previousNet of
    // 0, but no "previous" object gives none.
    return {.net = minorUnitsOrZero(current, "net"),
            .sales = minorUnitsOrZero(current, "sales"),
            .averageSale = pulled::optionalWholeNumber(current, "average_sale"),
            .returns = minorUnitsOrZero(current, "returns"),
            .discounts = minorUnitsOrZero(current, "discounts"),
            .tax = minorUnitsOrZero(current, "tax"),
            .previousNet = previous.is_object() ? std::optional(minorUnitsOrZero(previous, "net"))
                                                : std::nullopt};
}

ProfitFigures profitFiguresOf(const Json& data)
{
    const Json& margin = pulled::member(data, "margin_percent");
    // A margin sent as text, such as "12.5" in quotes, is refused here; `profitOf` turns that
    // refusal into a report without a profit section.
    if (!margin.is_null() && !margin.is_number())
        throw BadRow("\"margin_percent\" is no number");
    return {.revenue = minorUnitsOrZero(data, "revenue"),
            .cost = minorUnitsOrZero(data, "cost"),
            .profit = minorUnitsOrZero(data, "profit"),
            .marginPercent = margin.is_null()
                ? std::nullopt
                : std::optional(QString::fromStdString(textForm(margin)))};
}

SoldProduct soldProductOf(const Json& row)
{
    return {QString::fromStdString(textFormOrEmpty(row, "name")), quantityOrZero(row, "quantity"),
            minorUnitsOrZero(row, "revenue")};
}

std::vector<SoldProduct> bestSellersOf(const Json& answer)
{
    // The rows are copied out of the answer first, then read in the same order. One row that does
    // not read throws, so a shortened list is not returned.
    std::vector<Json> rows;
    list_page::appendRows(answer, rows);
    std::vector<SoldProduct> sellers;
    for (const Json& row : rows)
        sellers.push_back(soldProductOf(row));
    return sellers;
}

QCoro::Task<std::optional<ProfitFigures>> profitOf(const ManagerApi& api, ApiTexts range)
{
    // The profit section is left out on any failure: a role may not see costs.
    try {
        // The `co_await` has to stand inside the try: handing the task back instead would let a
        // failed request escape to `loadSalesReport` and fail the whole report. Reading the
        // figures is covered too, so a profit figure of the wrong type also ends as none.
        const Json answer =
            co_await ManagerJson::getJson(api, QStringLiteral("reports/profit"), range);
        co_return profitFiguresOf(dataObject(answer, "profit"));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<StoreSales> storeSalesOf(const ManagerApi& api, SalesFilters filters, Place place)
{
    // `filters` is this task's own copy, so up to six of these tasks can each set a different
    // location without disturbing one another or the caller's filters.
    filters.locationId = QString::fromStdString(place.id);
    const Json answer =
        co_await ManagerJson::getJson(api, QStringLiteral("reports/sales"), filters.range());
    // `current` refers into `answer`, which stays in the coroutine until the figures have been
    // copied into the result.
    const Json& current = currentOf(dataObject(answer, "sales"));
    co_return StoreSales{QString::fromStdString(place.name), minorUnitsOrZero(current, "sales"),
                         minorUnitsOrZero(current, "net"), minorUnitsOrZero(current, "returns")};
}

// The server answers one store a request: a business of many stores has a few asked at once
// (as many as the client keeps connections to one server), read back in the list's order. A
// failure stops asking and fails the whole, once the requests under way have ended.
QCoro::Task<std::vector<StoreSales>> storesOf(const ManagerApi& api, const SalesFilters& filters)
{
    constexpr std::size_t inFlight = 6;
    const std::vector<Place> places = (co_await settings_api::places(api)).items;
    std::vector<StoreSales> stores;
    stores.reserve(places.size());
    // A QCoro task starts when it is created, so pushing one here sends its request. The front is
    // the earliest store not yet read: a later store that answers sooner waits its turn, which
    // keeps the result in the list's order.
    std::deque<QCoro::Task<StoreSales>> asked;
    // Kept aside instead of thrown at once, because the tasks still in the queue have to be
    // awaited first.
    std::exception_ptr failure;
    auto place = places.begin();
    // Each pass fills the queue, awaits the front and removes it. With 8 stores, 1 to 6 are asked,
    // 7 once store 1 is read, and 8 once store 2 is read. If there are 20 and store 3 fails, 4 to
    // 8 are still awaited, but 9 is not asked.
    for (;;) {
        while (!failure && place != places.end() && asked.size() < inFlight)
            asked.push_back(storeSalesOf(api, filters, *place++));
        // Reached with an empty queue when the places are used up or a failure has drained it;
        // with no places at all this ends the first pass.
        if (asked.empty())
            break;
        try {
            StoreSales store = co_await std::move(asked.front());
            // After a failure the remaining answers are awaited only to let them end, and their
            // figures are dropped.
            if (!failure)
                stores.push_back(std::move(store));
        } catch (...) {
            // Only the first failure in the list's order is kept; later ones do not replace it.
            if (!failure)
                failure = std::current_exception();
        }
        // Done after success and failure alike, or the next pass would await the same task again.
        asked.pop_front();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return stores;
}

} // namespace

ApiTexts SalesFilters::range() const
{
    // Without a location the "location_id" key is left out altogether, not sent empty.
    ApiTexts query{{QStringLiteral("from"), from}, {QStringLiteral("to"), to}};
    if (locationId)
        query.append({QStringLiteral("location_id"), *locationId});
    return query;
}

QCoro::Task<SalesReport> loadSalesReport(const ManagerApi& api, SalesFilters filters)
{
    SalesReport report;
    // Each request gets its own copy of the range, so "compare" here and "limit" below do not leak
    // into the others.
    ApiTexts compared = filters.range();
    compared.append({QStringLiteral("compare"), QStringLiteral("1")});
    report.sales = salesFiguresOf(dataObject(
        co_await ManagerJson::getJson(api, QStringLiteral("reports/sales"), compared), "sales"));

    // The one section that can be missing: a failure in any other request leaves this function as
    // an exception.
    report.profit = co_await profitOf(api, filters.range());

    ApiTexts limited = filters.range();
    limited.append({QStringLiteral("limit"), QStringLiteral("20")});
    report.bestSellers = bestSellersOf(
        co_await ManagerJson::getJson(api, QStringLiteral("reports/best-sellers"), limited));

    // The stock value is asked without "from" and "to"; only the location narrows it.
    ApiTexts atLocation;
    if (filters.locationId)
        atLocation.append({QStringLiteral("location_id"), *filters.locationId});
    // A copy, not a reference: `dataObject` returns a part of the awaited answer, a temporary that
    // is gone after this statement, while `stock` is read further down.
    const Json stock = dataObject(
        co_await ManagerJson::getJson(api, QStringLiteral("reports/inventory-value"), atLocation),
        "stock");
    report.stockTotal = minorUnitsOrZero(stock, "total");
    const Json& locations = pulled::member(stock, "locations");
    // Anything but a list leaves the per-location stock empty without failing the load; the total
    // above is read either way.
    if (locations.is_array())
        for (const Json& entry : locations)
            report.stock.push_back({QString::fromStdString(textFormOrEmpty(entry, "location")),
                                    minorUnitsOrZero(entry, "value")});

    // `storesOf` takes `filters` by reference, which holds because it is awaited here while this
    // coroutine keeps them.
    if (!filters.locationId)
        report.stores = co_await storesOf(api, filters);
    co_return report;
}

QCoro::Task<TodayReport> loadTodayReport(const ManagerApi& api)
{
    return client_calls::fromData(ManagerJson::getJson(api, QStringLiteral("reports/today")),
                                  TodayReport::fromJson);
}

QString exportWord(SalesExport kind)
{
    // There is no default case, so a new kind needs its own case here; otherwise it would be given
    // the word "sales".
    switch (kind) {
    case SalesExport::sales:
        return QStringLiteral("sales");
    case SalesExport::profit:
        return QStringLiteral("profit");
    case SalesExport::bestSellers:
        return QStringLiteral("best-sellers");
    case SalesExport::inventoryValue:
        return QStringLiteral("inventory-value");
    }
    return QStringLiteral("sales");
}

QCoro::Task<DownloadedFile> exportSalesReport(const ManagerApi& api, SalesExport kind,
                                              SalesFilters filters)
{
    // For best sellers the path becomes "reports/best-sellers/export". The plain range is sent,
    // without the "compare" and "limit" that the screen's requests add.
    return ManagerJson::download(
        api, QStringLiteral("reports/") + exportWord(kind) + QStringLiteral("/export"),
        filters.range());
}

} // namespace pos::app
