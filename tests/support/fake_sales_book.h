// The sales and returns a business has taken, as its server keeps them: what the today report and
// the sales reports are figured from, so a sale a till sends shows in both.
#pragma once

#include "pos_core/json.h"

#include <QDate>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

// One line of a booked sale or return. Money in minor units.
struct BookedLine {
    std::string variantId;
    std::string name;
    std::string quantity; // decimal text, in base units
    std::int64_t total = 0;
    std::int64_t cost = 0; // what the units cost the business when they were sold
};

struct BookedSale {
    std::string id;
    std::string number;
    std::string locationId;
    std::int64_t atMs = 0; // when it was taken, UTC
    std::int64_t total = 0;
    std::int64_t tax = 0;
    std::int64_t discount = 0;
    std::vector<BookedLine> lines;
    bool isReturn = false;
    bool voided = false;
};

class FakeSalesBook {
public:
    std::vector<BookedSale> sales; // in the order they were booked
    // The name a location is listed under in the today report; its id when unset.
    std::function<std::string(const std::string& locationId)> placeName;

    BookedSale* find(const std::string& id);

    // The figures of the days `from` to `to` (both included), at the location when one is
    // named: "net", "sales", "average_sale", "returns", "discounts" and "tax".
    Json totals(const QDate& from, const QDate& to, const std::optional<std::string>& location,
                std::optional<std::int64_t> untilMsOfDay = std::nullopt) const;
    // What sold most over those days, by revenue: "name", "quantity" and "revenue".
    Json bestSellers(const QDate& from, const QDate& to, const std::optional<std::string>& location,
                     std::size_t limit) const;
    // The profit over those days: "revenue" (the net sales), "cost" (what the units sold cost,
    // less what came back), "profit" and "margin_percent" (null without revenue).
    Json profit(const QDate& from, const QDate& to,
                const std::optional<std::string>& location) const;
    // The today report at `nowMs`: today against yesterday up to the same time of day.
    Json today(std::int64_t nowMs) const;
};

// The UTC date of a time in milliseconds.
QDate utcDateOf(std::int64_t ms);

} // namespace pos::test
