// The reading of back-office list pages.
#include "pos_app/manager/result_page.h"

#include "pos_app/device/pulled_row.h"

namespace pos::app::list_page {
namespace {

// A "meta" number truncated to an integer; absent or null counts as 1.
std::int64_t pageNumber(const Json& meta, std::string_view key)
{
    return pulled::optionalWholeNumber(meta, key).value_or(1);
}

} // namespace

void appendRows(const Json& page, std::vector<Json>& rows)
{
    if (pulled::member(page, "data").is_null())
        return;
    for (const Json& row : pulled::list(page, "data")) {
        if (!row.is_object())
            throw BadRow("a row of \"data\" is not an object");
        rows.push_back(row);
    }
}

bool hasMore(const Json& page)
{
    const Json& meta = pulled::member(page, "meta");
    if (!meta.is_object())
        return false;
    return pageNumber(meta, "current_page") < pageNumber(meta, "last_page");
}

} // namespace pos::app::list_page
