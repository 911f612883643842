// Checks of a pull page's envelope.
#include "pos_app/device/pull_page.h"

#include "pos_app/device/pulled_row.h"

namespace pos::app {

PullPage PullPage::of(Json answer)
{
    Json& data = answer["data"];
    if (!data.is_object())
        throw core::TypeError("The page has no data object");
    PullPage page;
    if (!data["rows"].is_array())
        throw core::TypeError("The page has no list of rows");
    page.rows = std::move(data["rows"]);
    page.nextPage = pulled::optionalText(data, "next_page");
    page.cursor = pulled::optionalWholeNumber(data, "cursor");
    if (page.cursor)
        page.serverMs = pulled::wholeNumber(pulled::object(data, "server_time"), "unix_ms");
    return page;
}

} // namespace pos::app
