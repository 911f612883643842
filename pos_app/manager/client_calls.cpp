// What the typed back-office calls share.
#include "pos_app/manager/client_calls.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/typed_text.h"

namespace pos::app::client_calls {

// Holds what the back-office calls share between sending a request and reading its records:
// checking the page, walking a paged list, dropping a write's answer and turning blank input into
// JSON null. An answer without a "meta" object passes the page check whatever page was asked for,
// while a "meta" without "current_page" counts as page 1. The check hands back the caller's own
// object, which must outlive the result.
const Json& checkedPage(const Json& answer, int page)
{
    const Json& meta = pulled::member(answer, "meta");
    const Json& current = pulled::member(meta, "current_page");
    const int said =
        current.is_null() ? 1 : static_cast<int>(pulled::wholeNumber(meta, "current_page"));
    if (meta.is_object() && said != page)
        throw BadRow("the server answered page " + std::to_string(said) + " for page " +
                     std::to_string(page));
    return answer;
}

QCoro::Task<AllPages<Json>> everyPage(ManagerApi api, QString path, ApiTexts query)
{
    AllPages<Json> read;
    for (int page = 1; page <= ManagerApi::maxPages; ++page) {
        // A fresh copy for each page, so that "page" is replaced and does not pile up.
        ApiTexts asked = query;
        asked.append({QStringLiteral("page"), QString::number(page)});
        const Json answer = co_await ManagerJson::getJson(api, path, asked);
        list_page::appendRows(checkedPage(answer, page), read.items);
        if (!list_page::hasMore(answer))
            co_return read;
    }
    // The last allowed page still promised more, so the rows read are just the start of the list.
    read.cutShort = true;
    co_return read;
}

ApiTexts withPage(ApiTexts query, int page)
{
    if (page > 1)
        query.append({QStringLiteral("page"), QString::number(page)});
    return query;
}

QCoro::Task<> ignoringAnswer(QCoro::Task<Json> call)
{
    // Awaited, so a failed write still throws to the caller; only the answer is dropped.
    co_await std::move(call);
}

Json trimmedOrNull(const std::string& text)
{
    const std::string trimmed = trimmedText(text);
    return trimmed.empty() ? Json() : Json(trimmed);
}

Json idOrNull(const std::optional<std::string>& id)
{
    return id ? Json(*id) : Json();
}

} // namespace pos::app::client_calls
