// The list endpoint that never ends.
#include "tests/support/endless_pages.h"

#include "tests/support/fake_business_server.h"

#include <nlohmann/json.hpp>

namespace pos::test {

// Registers one GET handler that builds each page when it is asked for, so nothing is stored
// between requests.
void serveEndlessPages(FakeBusinessServer& server, const QString& apiPath,
                       std::function<Json(int page)> rowOf)
{
    // The handler runs after this function has returned, so it owns `rowOf` instead of referring
    // to the parameter.
    server.on("GET", apiPath, [rowOf = std::move(rowOf)](const RecordedRequest& request) {
        const int page =
            request.queryItem(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
        return FakeAnswer::json(200,
                                {{"data", Json::array({rowOf(page)})},
                                 {"meta", {{"current_page", page}, {"last_page", 1000}}}});
    });
}

} // namespace pos::test
