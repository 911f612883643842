// The figures of the fake business's booked sales.
#include "tests/support/fake_sales_book.h"

#include "pos_core/decimal.h"
#include "pos_core/json.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <map>

namespace pos::test {
namespace {

using core::Decimal;

// Works out report figures by walking the whole list of booked sales on each call, so a sale
// added, changed or voided shows in the next report with nothing to refresh. One shared filter
// decides which sales count, and the range reports pass every sale through it. The profit takes
// its revenue from the totals, and the today report is put together from the totals and the best
// sellers, so the reports agree with each other. Amounts stay whole minor units throughout; only
// the margin is worked out in floating point.
constexpr std::int64_t msPerDay = 24 * 60 * 60 * 1000;

std::int64_t msOfDay(std::int64_t ms)
{
    // The remainder takes the sign of `ms`, so a time before 1970 needs the second step: -1 gives
    // -1, then 86399999, the last millisecond of its day.
    return ((ms % msPerDay) + msPerDay) % msPerDay;
}

// Both dates and the time of day are inclusive. The time limit applies to each day of the range,
// not just the last. Returns pass too, so callers must tell them apart by `isReturn`.
bool counts(const BookedSale& sale, const QDate& from, const QDate& to,
            const std::optional<std::string>& location, std::optional<std::int64_t> untilMsOfDay)
{
    const QDate day = utcDateOf(sale.atMs);
    return !sale.voided && day >= from && day <= to &&
        (!location || sale.locationId == *location) &&
        (!untilMsOfDay || msOfDay(sale.atMs) <= *untilMsOfDay);
}

// The net already has the returns taken off while the count is of sales alone: 3 sales of 3000 in
// all less 1000 returned give 2000 / 3 = 666, the fraction dropped. Without a sale the average is
// null, not 0.
Json averageOf(std::int64_t net, std::int64_t count)
{
    return count > 0 ? Json(net / count) : Json();
}

} // namespace

QDate utcDateOf(std::int64_t ms)
{
    // Read in UTC, so the machine's time zone cannot move a sale to another day.
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()).date();
}

// Gives the first sale with this id, or null. The pointer leads into `sales`, so adding to or
// removing from that list can leave it dangling.
BookedSale* FakeSalesBook::find(const std::string& id)
{
    const auto found =
        std::find_if(sales.begin(), sales.end(), [&](const BookedSale& s) { return s.id == id; });
    return found == sales.end() ? nullptr : &*found;
}

Json FakeSalesBook::totals(const QDate& from, const QDate& to,
                           const std::optional<std::string>& location,
                           std::optional<std::int64_t> untilMsOfDay) const
{
    std::int64_t count = 0, gross = 0, returns = 0, returnCount = 0, discounts = 0, tax = 0;
    for (const BookedSale& sale : sales) {
        if (!counts(sale, from, to, location, untilMsOfDay))
            continue;
        // A return is stored with positive amounts and turned round here. A sale of 1000 with tax
        // 100 and a return of 300 with tax 30 give gross 1000, returns 300, net 700 and tax 70.
        const std::int64_t sign = sale.isReturn ? -1 : 1;
        (sale.isReturn ? returns : gross) += sale.total;
        (sale.isReturn ? returnCount : count) += 1;
        discounts += sign * sale.discount;
        tax += sign * sale.tax;
    }
    const std::int64_t net = gross - returns;
    // "total" is what was sold before returns; "net" is after them.
    return {{"net", net},
            {"sales", count},
            {"average_sale", averageOf(net, count)},
            {"returns", returns},
            {"returns_count", returnCount},
            {"discounts", discounts},
            {"tax", tax},
            {"total", gross}};
}

Json FakeSalesBook::bestSellers(const QDate& from, const QDate& to,
                                const std::optional<std::string>& location, std::size_t limit) const
{
    struct Sold {
        std::string name;
        Decimal quantity = Decimal::zero;
        std::int64_t revenue = 0;
        std::size_t first = 0; // equal revenue keeps the order they first sold in
    };
    std::map<std::string, Sold> byVariant;
    for (const BookedSale& sale : sales) {
        if (!counts(sale, from, to, location, std::nullopt))
            continue;
        for (const BookedLine& line : sale.lines) {
            // The map's size is read before the insert, so the first variant gets 0 and the next
            // 1. For a variant already there nothing is replaced: it keeps its place and the name
            // of its first line.
            Sold& sold = byVariant
                             .try_emplace(line.variantId,
                                          Sold{line.name, Decimal::zero, 0, byVariant.size()})
                             .first->second;
            const Decimal quantity = Decimal::parse(line.quantity);
            sold.quantity = sold.quantity.add(
                sale.isReturn ? quantity.multiply(Decimal::fromInt(-1), 3) : quantity, 3);
            sold.revenue += sale.isReturn ? -line.total : line.total;
        }
    }
    std::vector<Sold> ranked;
    for (auto& [id, sold] : byVariant)
        ranked.push_back(sold);
    // The map is ordered by variant id, hence the copy into a list. `first` differs for every
    // variant, so the order is fully settled even though std::sort does not keep equal items in
    // place.
    std::sort(ranked.begin(), ranked.end(), [](const Sold& a, const Sold& b) {
        return a.revenue != b.revenue ? a.revenue > b.revenue : a.first < b.first;
    });
    // Variants whose returns cancel or outweigh their sales are left out and do not use up the
    // limit.
    Json rows = Json::array();
    for (const Sold& sold : ranked)
        if (rows.size() < limit && sold.revenue > 0)
            rows.push_back({{"name", sold.name},
                            {"quantity", sold.quantity.truncate(3).toString()},
                            {"revenue", sold.revenue}});
    return rows;
}

Json FakeSalesBook::profit(const QDate& from, const QDate& to,
                           const std::optional<std::string>& location) const
{
    std::int64_t cost = 0;
    for (const BookedSale& sale : sales)
        if (counts(sale, from, to, location, std::nullopt))
            for (const BookedLine& line : sale.lines)
                cost += sale.isReturn ? -line.cost : line.cost;
    const std::int64_t revenue = totals(from, to, location)["net"].get<std::int64_t>();
    const std::int64_t profit = revenue - cost;
    // Rounded to one decimal: a profit of 10000 on 30000 gives 333.33, then 333, then 33.3. Zero
    // revenue would divide by zero, so it gives null.
    const Json margin = revenue != 0
        ? Json(std::round(1000.0 * static_cast<double>(profit) / revenue) / 10)
        : Json();
    return {{"revenue", revenue}, {"cost", cost}, {"profit", profit}, {"margin_percent", margin}};
}

Json FakeSalesBook::today(std::int64_t nowMs) const
{
    const QDate day = utcDateOf(nowMs);
    const QDate yesterday = day.addDays(-1);
    Json locations = Json::array();
    std::vector<std::string> seen;
    // Locations are listed in the order of their first counted entry of the day. A return counts
    // as one, so a location with only returns is listed with 0 sales.
    for (const BookedSale& sale : sales) {
        if (!counts(sale, day, day, std::nullopt, std::nullopt) ||
            std::find(seen.begin(), seen.end(), sale.locationId) != seen.end())
            continue;
        seen.push_back(sale.locationId);
        const Json figures = totals(day, day, sale.locationId);
        locations.push_back({{"location", placeName ? placeName(sale.locationId) : sale.locationId},
                             {"sales", figures["sales"]},
                             {"total", figures["total"]}});
    }
    // Passes on a part of the totals; discounts and tax are left out of this report.
    const auto report = [this](const QDate& on, std::optional<std::int64_t> until) {
        Json figures = totals(on, on, std::nullopt, until);
        return Json{{"sales", figures["sales"]},
                    {"returns", figures["returns"]},
                    {"returns_count", figures["returns_count"]},
                    {"net", figures["net"]},
                    {"average_sale", figures["average_sale"]},
                    {"total", figures["total"]}};
    };
    // Only yesterday is cut off: at 14:30 its limit is 52200000 ms, and a sale taken a millisecond
    // later is not compared.
    return {{"date", day.toString(Qt::ISODate).toStdString()},
            {"today", report(day, std::nullopt)},
            {"yesterday", report(yesterday, msOfDay(nowMs))},
            {"best_sellers", bestSellers(day, day, std::nullopt, 12)},
            {"locations", locations}};
}

} // namespace pos::test
