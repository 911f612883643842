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

bool PageTrail::follow(const std::optional<std::string>& nextPage)
{
    ++m_pages;
    if (!nextPage)
        return false;
    if (nextPage == m_token) {
        m_end = End::repeated;
        return false;
    }
    if (m_pages >= maxPages) {
        m_end = End::bounded;
        return false;
    }
    m_token = nextPage;
    return true;
}

std::optional<std::string> PageTrail::cutNote(std::string_view list) const
{
    const std::string pages = std::to_string(m_pages);
    switch (m_end) {
    case End::last:
        return std::nullopt;
    case End::repeated:
        return std::string(list) + " stopped after " + pages +
            " pages: the server named the same page again";
    case End::bounded:
        return std::string(list) + " stopped after " + pages + " pages, the most one run asks for";
    }
    return std::nullopt;
}

} // namespace pos::app
