// Checks of a pull page's envelope.
#include "pos_app/device/pull_page.h"

#include "pos_app/device/pulled_row.h"

namespace pos::app {

// Checks one page and decides whether another is asked for. PullPage::of moves the rows out of the
// answer it owns. PageTrail::follow, called once after each page, either keeps the token to send
// next or records why the list was cut, which cutNote later puts into words.
PullPage PullPage::of(Json answer)
{
    // A key missing from an object is added here as null, which the type check below then refuses.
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

bool PageTrail::follow(const std::optional<std::string>& nextPage, std::size_t keptBytes)
{
    ++m_pages;
    m_bytes += keptBytes;
    if (!nextPage)
        return false;
    m_bytes += nextPage->size();
    if (m_seen.contains(*nextPage)) {
        m_end = End::repeated;
        return false;
    }
    // The page just read is already counted, so the 10,000th is kept and its successor is not
    // asked for.
    if (m_pages >= maxPages) {
        m_end = End::bounded;
        return false;
    }
    // Reaching exactly 67,108,864 bytes already ends the run.
    if (m_bytes >= maxBytes) {
        m_end = End::boundedBytes;
        return false;
    }
    m_seen.insert(*nextPage);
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
            " pages: the server named a page of this run again";
    case End::bounded:
        return std::string(list) + " stopped after " + pages + " pages, the most one run asks for";
    case End::boundedBytes:
        return std::string(list) + " stopped after " + pages + " pages and " +
            std::to_string(m_bytes) + " bytes, the most one run holds";
    }
    return std::nullopt;
}

} // namespace pos::app
