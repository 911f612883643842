// Pages and path segments of the fake back-office routes.
#include "tests/support/fake_paging.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace pos::test {

using Json = nlohmann::ordered_json;

FakeAnswer pagedAnswer(const Json& rows, const RecordedRequest& request, std::size_t pageSize)
{
    // A "page" or "per_page" that is zero or not a number reads as 0 and is raised to 1, so the
    // divisions and row offsets below have a size of at least one.
    const auto numberOf = [&request](const char* key, std::size_t fallback) {
        const auto text = request.queryItem(QString::fromLatin1(key));
        return std::max<std::size_t>(1, text ? text->toULongLong() : fallback);
    };
    const std::size_t number = numberOf("page", 1);
    const std::size_t size = numberOf("per_page", pageSize);
    // Rounds up: 51 rows at 25 a page give (51 + 24) / 25 = 3. An empty list still has a last page
    // of 1.
    const std::size_t last = std::max<std::size_t>(1, (rows.size() + size - 1) / size);
    Json items = Json::array();
    for (std::size_t i = (number - 1) * size; i < rows.size() && i < number * size; ++i)
        items.push_back(rows[i]);
    return FakeAnswer::json(
        200, {{"data", items}, {"meta", {{"current_page", number}, {"last_page", last}}}});
}

std::string pathSegment(const RecordedRequest& request, int index)
{
    // Split before decoding, so an encoded slash stays inside its segment. An index past the end
    // gives an empty string.
    const QStringList segments =
        request.path.section(QStringLiteral("/api/v1/"), 1).split(QLatin1Char('/'));
    return QUrl::fromPercentEncoding(segments.value(index).toUtf8()).toStdString();
}

} // namespace pos::test
