// What the typed back-office calls share: reading an answer's "data" object or rows into
// records, ignoring the answer of a write, and the small pieces their bodies are made of.
#pragma once

#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/server_object.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

namespace pos::app::client_calls {

// The answer's "data" object, which must be one, read by `read`.
template <typename Read>
auto fromData(QCoro::Task<Json> call, Read read) -> QCoro::Task<decltype(read(Json()))>
{
    const Json answer = co_await std::move(call);
    co_return read(server_object::dataObject(answer));
}

// The answer to a request for page `page` of a list, refused (a BadRow) when it says it is
// another page: a server that sends one page again would make a list read on for ever.
const Json& checkedPage(const Json& answer, int page);

// Page `page` of a list, each row read by Record::fromJson.
template <typename Record>
QCoro::Task<ResultPage<Record>> resultPage(QCoro::Task<Json> call, int page = 1)
{
    co_return ResultPage<Record>::fromJson(checkedPage(co_await std::move(call), page));
}

// Every page of the list at `path`, asked for by `query` and "page" = 1, 2, ..., at most
// ManagerApi::maxPages of them; each row read by Record::fromJson.
QCoro::Task<AllPages<Json>> everyPage(ManagerApi api, QString path, ApiTexts query = {});

template <typename Record>
QCoro::Task<AllPages<Record>> allRecords(QCoro::Task<AllPages<Json>> call)
{
    AllPages<Json> read = co_await std::move(call);
    co_return AllPages<Record>{recordsOf<Record>(read.items), read.cutShort};
}

// The rows of one answer that is not paged, each read by Record::fromJson.
template <typename Record>
QCoro::Task<std::vector<Record>> pageRecords(QCoro::Task<Json> call)
{
    co_return recordsOfPage<Record>(co_await std::move(call));
}

// Every row of the pages read, each by Record::fromJson.
template <typename Record>
QCoro::Task<std::vector<Record>> records(QCoro::Task<std::vector<Json>> call)
{
    co_return recordsOf<Record>(co_await std::move(call));
}

// The query with "page" = `page` after it, none for the first page (the server's default).
ApiTexts withPage(ApiTexts query, int page);

// A write whose answer tells nothing the caller uses.
QCoro::Task<> ignoringAnswer(QCoro::Task<Json> call);

// The text trimmed; JSON null when nothing is left.
Json trimmedOrNull(const std::string& text);
// The id, or JSON null when there is none.
Json idOrNull(const std::optional<std::string>& id);

} // namespace pos::app::client_calls
