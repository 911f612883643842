// One page of a back-office list, and the reading of list pages that every list call shares.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace pos::app {
namespace list_page {

// Appends the page's "data" rows; absent or null adds none, another value or a row that is no
// object is a BadRow.
void appendRows(const nlohmann::ordered_json& page, std::vector<nlohmann::ordered_json>& rows);

// Whether the server has pages after this one: "meta"."current_page" below "last_page", each
// cut to an integer and 1 when absent or null; no "meta" object means none.
bool hasMore(const nlohmann::ordered_json& page);

} // namespace list_page

// Each row read by Record::fromJson, in order.
template <typename Record>
std::vector<Record> recordsOf(const std::vector<nlohmann::ordered_json>& rows)
{
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const auto& row : rows)
        records.push_back(Record::fromJson(row));
    return records;
}

// The page's "data" rows, each read by Record::fromJson.
template <typename Record>
std::vector<Record> recordsOfPage(const nlohmann::ordered_json& page)
{
    std::vector<nlohmann::ordered_json> rows;
    list_page::appendRows(page, rows);
    return recordsOf<Record>(rows);
}

template <typename Item>
struct ResultPage {
    std::vector<Item> items; // in server order
    bool hasMore = false;

    static ResultPage fromJson(const nlohmann::ordered_json& page)
    {
        return ResultPage{recordsOfPage<Item>(page), list_page::hasMore(page)};
    }
};

// The rows of every page of a list, in server order, and whether the reading stopped at the
// last page it reads while the server had more: a list that is cut short says so.
template <typename Item>
struct AllPages {
    std::vector<Item> items;
    bool cutShort = false;
};

} // namespace pos::app
