// The team's, the devices' and the other whole lists' typed reads against the fake back office:
// every page read, a cut at the last page the client reads said, a server that sends one page
// again refused, and hostile answers failing plainly.
#include "pos_app/manager/devices_client.h"
#include "pos_app/manager/online_client.h"
#include "pos_app/manager/purchasing_client.h"
#include "pos_app/manager/settings_client.h"
#include "pos_app/manager/team_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace pos::test {
namespace {

using Outcome = std::pair<std::size_t, bool>; // rows read, cut short

template <class Item>
Outcome outcomeOf(const app::AllPages<Item>& pages)
{
    return {pages.items.size(), pages.cutShort};
}

// A row every list below reads.
const Json anyRow = {{"id", "r"}, {"name", "Row"}, {"action", "suspended"}};

class TeamClientTest : public SignedInManager {
protected:
    struct ListCase {
        const char* name;
        QString path;
        std::function<Outcome()> read;
    };
    std::vector<ListCase> lists()
    {
        return {
            {"the team", QStringLiteral("staff"),
             [&] { return outcomeOf(awaitTask(app::team_api::members(api))); }},
            {"an access history", QStringLiteral("staff/m%2F1/access-history"),
             [&] { return outcomeOf(awaitTask(app::team_api::accessHistory(api, "m/1"))); }},
            {"the devices", QStringLiteral("devices"),
             [&] { return outcomeOf(awaitTask(app::devices_api::list(api))); }},
            {"the locations", QStringLiteral("locations"),
             [&] { return outcomeOf(awaitTask(app::settings_api::places(api))); }},
            {"the suppliers", QStringLiteral("suppliers"),
             [&] { return outcomeOf(awaitTask(app::purchasing_api::supplierChoices(api))); }},
            {"the online stores", QStringLiteral("online-stores"),
             [&] { return outcomeOf(awaitTask(app::online_api::stores(api))); }},
        };
    }
    // Serves `path` with pages of one row each: the page asked for, told as `said` makes it.
    void servePages(const QString& path, int lastPage, std::function<int(int asked)> said)
    {
        server.on("GET", path, [lastPage, said](const RecordedRequest& r) {
            const int page =
                r.queryItem(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
            return FakeAnswer::json(
                200,
                {{"data", Json::array({anyRow})},
                 {"meta", {{"current_page", said(page)}, {"last_page", lastPage}}}});
        });
    }
};

TEST_F(TeamClientTest, EveryWholeListReadsOnSaysWhereItStopsShortAndRefusesAPageSentAgain)
{
    const auto truthful = [](int asked) { return asked; };
    for (const ListCase& c : lists()) {
        SCOPED_TRACE(c.name);
        servePages(c.path, 3, truthful);
        EXPECT_EQ(c.read(), Outcome(3, false)) << "every page, none said cut";

        servePages(c.path, 1000, truthful);
        EXPECT_EQ(c.read(), Outcome(app::ManagerApi::maxPages, true)) << "the cut is said";

        servePages(c.path, 3, [](int) { return 1; });
        EXPECT_THROW(c.read(), core::TypeError) << "page 1 for every page is no list";
    }
    EXPECT_TRUE(expiries.empty());
}

TEST_F(TeamClientTest, HostileListAnswersReadOrFailPlainly)
{
    for (const ListCase& c : lists()) {
        SCOPED_TRACE(c.name);
        expectHostileAnswersHeld(server, c.path, hostileListAnswers(anyRow), [&] { c.read(); });
    }
}

} // namespace
} // namespace pos::test
