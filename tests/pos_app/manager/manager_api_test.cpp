// The back-office client against the fake server on loopback: watching, paging, files, the
// typed operations and the paths they reach.
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/devices_client.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/sales_report_client.h"
#include "pos_app/manager/team_client.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::ApiErrorKind;
using app::ApiException;
using app::ManagerApi;

// Scripts the fake server's answers page by page and checks how the back-office client walks
// lists, ends sessions, builds paths and shapes its requests. Two ways of paging are covered: one
// gathers a whole list, the other looks for a single row and stops once it is found. The tests
// share `expiries`, which gains an entry whenever the client reports the session as over, and they
// read the server's record of requests to see what was really sent. Handlers and faults are set up
// before the call they answer.
class ManagerApiTest : public SignedInManager {
protected:
    // Answers GET `path` with one page per call from `pages`, by the "page" asked for.
    void servePages(const QString& path, std::function<Json(int page)> pages)
    {
        // The handler owns a copy of `pages`, as it runs long after this method has returned. It
        // dereferences the "page" item unchecked, so it suits only calls that send one.
        server.on("GET", path, [pages](const RecordedRequest& r) {
            return FakeAnswer::json(200, pages(r.queryItem(QStringLiteral("page"))->toInt()));
        });
    }

    std::vector<QString> pagesAsked(const QString& path) const
    {
        // Gives the raw query texts in the order recorded, so callers can check the count, the
        // order and the exact form of the parameters at once.
        std::vector<QString> asked;
        for (const auto& request : server.requestsTo(path))
            asked.push_back(request.query);
        return asked;
    }
};

// Builds an answer whose ids run on from `first`: first 4 and count 3 give "4", "5" and "6".
// Without `meta` the key is left out altogether, which differs from a null one.
Json rowsPage(int first, int count, std::optional<Json> meta)
{
    // Starts as an array so that a count of 0 gives an empty list; a default value would be null
    // and test something else.
    Json data = Json::array();
    for (int i = 0; i < count; ++i)
        data.push_back({{"id", std::to_string(first + i)}});
    Json page = {{"data", data}};
    if (meta)
        page["meta"] = *meta;
    return page;
}

// Every page of a list, as the typed clients read their whole lists: the pages the server's
// "meta" says follow, at most fifty, and whether the reading stopped before the last.
TEST_F(ManagerApiTest, PagingFollowsMetaAndStopsAtFiftyPagesSayingSo)
{
    // `requests` and `rows` are the expected totals, kept apart because pages without data cost a
    // request but add no row.
    struct Case {
        const char* name;
        std::function<Json(int)> pages;
        std::size_t requests;
        std::size_t rows;
        bool cutShort = false;
    };
    // The rule under test is that reading goes on while the current page is below the last one. A
    // missing or unusable meta therefore means a single page.
    const std::vector<Case> cases{
        {"no meta", [](int) { return rowsPage(1, 3, std::nullopt); }, 1, 3},
        {"meta not an object", [](int) { return rowsPage(1, 2, Json("x")); }, 1, 2},
        {"current equals last",
         [](int p) {
             return rowsPage(p, 1, Json{{"current_page", p}, {"last_page", 2}});
         },
         2, 2},
        {"last absent counts as 1",
         [](int p) {
             // The last page defaults to 1, so page 1 already counts as the last and no second
             // request follows.
             return rowsPage(p, 1, Json{{"current_page", p}});
         },
         1, 1},
        {"fractions are cut",
         [](int p) {
             // 3.9 is cut to 3. Rounding it up would cause a fourth request.
             return rowsPage(p, 1, Json{{"current_page", p}, {"last_page", 3.9}});
         },
         3, 3},
        {"pages without data go on",
         [](int p) {
             // Pages 1 and 3 have no "data" at all and page 2 has it null. None of them ends the
             // reading; the meta alone decides.
             Json page = {{"meta", {{"current_page", p}, {"last_page", 3}}}};
             if (p == 2)
                 page["data"] = nullptr;
             return page;
         },
         3, 0},
        {"never-ending server",
         [](int p) {
             // The server claims 80 pages, so the limit ends the reading after 50 with one row
             // each, and `cutShort` must tell the caller that the list is incomplete.
             return rowsPage(p, 1, Json{{"current_page", p}, {"last_page", 80}});
         },
         50, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a path of its own, as the server keeps its record over the whole test and
        // a shared path would mix the counts.
        const QString path =
            QStringLiteral("list/") + QString::fromLatin1(c.name).replace(' ', '-');
        servePages(path, c.pages);
        const auto read = awaitTask(app::client_calls::everyPage(api, path));
        EXPECT_EQ(read.items.size(), c.rows);
        EXPECT_EQ(read.cutShort, c.cutShort);
        const auto asked = pagesAsked(path);
        ASSERT_EQ(asked.size(), c.requests);
        // Pages are asked for one by one from 1, so index 0 must hold "page=1".
        for (std::size_t i = 0; i < asked.size(); ++i)
            EXPECT_EQ(asked[i], QStringLiteral("page=%1").arg(i + 1));
    }
    servePages(QStringLiteral("list/last"), [](int p) {
        return rowsPage(p, 1, Json{{"current_page", p}, {"last_page", 80}});
    });
    // Each page's row bears the page number as its id, so a last id of "50" shows that the final
    // page allowed is kept and not dropped when the limit strikes.
    EXPECT_EQ(awaitTask(app::client_calls::everyPage(api, QStringLiteral("list/last")))
                  .items.back()["id"],
              "50");
    // Odd or endless pages are no reason to sign anyone out.
    EXPECT_TRUE(expiries.empty());
}

TEST_F(ManagerApiTest, MalformedPagesAreTypeErrors)
{
    // Data that is a text, rows that are numbers, and a last page given as text. The last differs
    // from the tolerated case above: a meta that is no object is ignored, but a wrong type inside
    // a proper meta is an error.
    for (const Json& page : {Json{{"data", "rows"}}, Json{{"data", {1, 2}}},
                             Json{{"data", Json::array()}, {"meta", {{"last_page", "9"}}}}}) {
        SCOPED_TRACE(page.dump());
        servePages(QStringLiteral("bad"), [page](int) { return page; });
        EXPECT_THROW(awaitTask(app::client_calls::everyPage(api, QStringLiteral("bad"))),
                     core::TypeError);
    }
}

TEST_F(ManagerApiTest, RefusedTokenEndsTheSessionBeforeTheCallerSeesIt)
{
    // Refuses the token in the middle of a list: pages 1 and 2 of 5 are served and page 3 is
    // answered with 401.
    server.on("GET", QStringLiteral("staff"), [](const RecordedRequest& r) {
        const int p = r.queryItem(QStringLiteral("page"))->toInt();
        if (p == 3)
            return FakeAnswer::empty(401);
        return FakeAnswer::json(200, rowsPage(p, 1, Json{{"current_page", p}, {"last_page", 5}}));
    });
    const ApiException paged =
        failureOf(app::client_calls::everyPage(api, QStringLiteral("staff")));
    EXPECT_EQ(paged.kind(), ApiErrorKind::unauthenticated);
    // The entry is false for a refused token and true, further down, for a suspended account. It
    // must be there by the time the exception has reached the caller.
    EXPECT_EQ(expiries, std::vector<bool>{false});
    // The refused page is neither retried nor skipped; pages 4 and 5 are never asked for.
    EXPECT_EQ(server.requestsTo(QStringLiteral("staff")).size(), 3);

    // A 403 ends the session because of its code "account_suspended"; the same status with the
    // code "forbidden" below does not.
    server.fault(FakeAnswer::error(403, "account_suspended"), QStringLiteral("reports/today"), 1);
    const ApiException suspended = failureOf(app::loadTodayReport(api));
    EXPECT_EQ(suspended.kind(), ApiErrorKind::forbidden);
    EXPECT_EQ(expiries, (std::vector<bool>{false, true}));

    // Other refusals leave the session alone, and so do refused files.
    server.fault(FakeAnswer::error(403, "forbidden"), QStringLiteral("reports/today"), 1);
    server.fault(FakeAnswer::error(422, "invalid"), QStringLiteral("staff/7/suspend"), 1);
    // Downloads and uploads meet the very refusals that ended the session above, yet must only
    // throw. This separates file calls from the JSON calls.
    server.fault(FakeAnswer::empty(401), QStringLiteral("exports/sales"), 1);
    server.fault(FakeAnswer::error(403, "account_suspended"), QStringLiteral("imports/products"),
                 1);
    EXPECT_EQ(failureOf(app::loadTodayReport(api)).kind(), ApiErrorKind::forbidden);
    EXPECT_EQ(failureOf(app::team_api::suspend(api, "7", "late")).kind(), ApiErrorKind::rejected);
    EXPECT_EQ(failureOf(app::ManagerJson::download(api, QStringLiteral("exports/sales"))).kind(),
              ApiErrorKind::unauthenticated);
    EXPECT_EQ(failureOf(app::ManagerJson::uploadFile(api, QStringLiteral("imports/products"), "a,b",
                                                     "file", "p.csv"))
                  .kind(),
              ApiErrorKind::forbidden);
    // Still the two entries from above, so none of the four refusals added one.
    EXPECT_EQ(expiries.size(), 2u);
}

// A row looked for page by page: a large list is read on until the row is found, and a server
// that never ends its pages, or sends an empty one, cannot hold the till.
TEST_F(ManagerApiTest, FindRowReadsPagesUntilTheRowOrTheLastPage)
{
    struct Case {
        const char* name;
        std::string id;
        std::function<Json(int)> pages;
        std::size_t requests;
        bool found;
    };
    // Page p holds the ids from 3p - 2 to 3p. Page 3 holds 7, 8 and 9, so looking for "8" takes
    // three requests and leaves page 4 unread.
    const auto pagesOf = [](int last) {
        return [last](int p) {
            return rowsPage((p - 1) * 3 + 1, 3, Json{{"current_page", p}, {"last_page", last}});
        };
    };
    // The search ends at the row, at the last page, at `maxPages`, or at a page without rows. The
    // empty page stops it although the meta promises nine pages, whereas reading a whole list goes
    // on past pages without data.
    const std::vector<Case> cases{
        {"on the third page", "8", pagesOf(4), 3, true},
        {"on no page", "99", pagesOf(4), 4, false},
        {"pages without end", "x", pagesOf(1000), ManagerApi::maxPages, false},
        {"an empty page", "x",
         [](int p) {
             return rowsPage(1, 0, Json{{"current_page", p}, {"last_page", 9}});
         },
         1, false},
        {"no meta", "x", [](int) { return rowsPage(1, 3, std::nullopt); }, 1, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("find/") + QString::number(++number);
        servePages(path, c.pages);
        // The 200 is the page size asked for. The server answers with three rows at most, so a
        // page shorter than asked must not be taken for the last.
        const auto row = awaitTask(app::ManagerJson::findRow(api, path, c.id, 200));
        EXPECT_EQ(row.has_value(), c.found);
        if (row)
            EXPECT_EQ(row->at("id"), c.id);
        const auto asked = pagesAsked(path);
        ASSERT_EQ(asked.size(), c.requests);
        // Pages are counted from 1, so the last page asked for has the same number as the count of
        // requests.
        EXPECT_EQ(asked.back(), "per_page=200&page=" + QString::number(c.requests));
    }
}

TEST_F(ManagerApiTest, WithoutAManagerCallsGoBareAndTheirRefusalStillExpires)
{
    // From here the client has no token to send. The request must still go out, without an
    // Authorization header, and the server's 401 is handled like any other refused token.
    token.reset();
    EXPECT_EQ(failureOf(app::devices_api::list(api)).kind(), ApiErrorKind::unauthenticated);
    EXPECT_FALSE(server.requestsTo(QStringLiteral("devices")).back().header("Authorization"));
    EXPECT_EQ(expiries, std::vector<bool>{false});
}

TEST_F(ManagerApiTest, SignInSendsItsKeysInOrderAndACodeOnlyWhenNotBlank)
{
    // The password ends in a space on purpose: the business, code and email are trimmed before
    // sending, but a password must go out exactly as typed.
    backOffice.addManager("bo@corner.test", "pw ").twoFactorCode = "123456";
    const auto signedIn = awaitTask(api.signIn(
        {" corner ", std::string(" 123456 "), "Rovalen+ POS: Till 1", " bo@corner.test", "pw "}));
    EXPECT_EQ(signedIn.user.email, "bo@corner.test");
    EXPECT_EQ(signedIn.user.roles, std::vector<std::string>{"manager"});
    const Json body = server.requestsTo(QStringLiteral("auth/token")).back().jsonBody();
    // Compares the dumped texts and not the values, which also fixes the order of the keys.
    EXPECT_EQ(body.dump(),
              Json({{"business", "corner"},
                    {"email", "bo@corner.test"},
                    {"password", "pw "},
                    {"device_name", "Rovalen+ POS: Till 1"},
                    {"code", "123456"}})
                  .dump());

    // A code of blanks is left out of the body. As this manager needs one, the server names the
    // field "code" in its refusal, which is how a caller learns to ask for it.
    EXPECT_TRUE(failureOf(api.signIn({"corner", std::string("  "), "d", "bo@corner.test", "pw "}))
                    .fieldErrors()
                    .contains("code"));
    EXPECT_FALSE(
        server.requestsTo(QStringLiteral("auth/token")).back().jsonBody().contains("code"));

    awaitTask(api.signOut());
    // The token from the sign-in above was never put into `token`, so the sign-out carries the one
    // the fixture holds.
    const auto signOut = server.requestsTo(QStringLiteral("auth/token")).back();
    EXPECT_EQ(signOut.method, "DELETE");
    EXPECT_EQ(signOut.header("Authorization"), "Bearer " + QByteArray::fromStdString(*token));
}

TEST_F(ManagerApiTest, TeamDeviceAndReportOperationsReachTheirPaths)
{
    // Five members at two to a page take three pages, so finding "Staff 5" proves that the team is
    // read to its end.
    backOffice.pageSize = 2;
    backOffice.team = Json::array();
    for (int i = 1; i <= 5; ++i)
        backOffice.team.push_back(
            {{"id", std::to_string(i)}, {"name", "Staff " + std::to_string(i)}});
    // The second id holds a space and a question mark. Unescaped, the question mark would cut the
    // path short and start a query.
    devices.devices = {{{"id", "d1"}, {"name", "Till"}, {"location", {{"name", "Main"}}}},
                       {{"id", "d 1?x"}, {"name", "Old till"}}};

    const auto team = awaitTask(app::team_api::members(api)).items;
    ASSERT_EQ(team.size(), 5u);
    EXPECT_EQ(team[4].name, "Staff 5");
    // The writes below act on members the server holds.
    backOffice.team.push_back({{"id", "7"}, {"name", "Staff 7"}});
    // Sent as it stands, this id could be resolved to another member's path, so its slashes have
    // to be escaped.
    backOffice.team.push_back({{"id", "a/../b"}, {"name", "Staff 8"}});
    backOffice.accessHistory["a/../b"] = {{{"action", "suspended"}, {"actor", "Ann"}}};
    EXPECT_EQ(awaitTask(app::devices_api::list(api)).items.at(0).locationName, "Main");
    EXPECT_EQ(awaitTask(app::team_api::accessHistory(api, "a/../b")).items.at(0).actor, "Ann");
    EXPECT_EQ(awaitTask(app::loadTodayReport(api)).today.net, 4500);

    // Name and email are trimmed. The empty list of locations is still sent as [], while the blank
    // last value leaves no key in the body.
    awaitTask(app::team_api::add(
        api, {" New ", " n@corner.test ", "pw", core::StaffRole::cashier, {}, "  "}));
    // The reason keeps its outer spaces, unlike the name above.
    awaitTask(app::team_api::suspend(api, "7", " late "));
    // No reason means an empty object and not a null "reason"; the next call shows the key
    // appearing once there is one.
    awaitTask(app::team_api::reactivate(api, "7", std::nullopt));
    awaitTask(app::team_api::reactivate(api, "7", std::string("back")));
    awaitTask(app::team_api::setPassword(api, "7", "pw2"));
    awaitTask(app::team_api::remove(api, "7"));
    awaitTask(app::devices_api::revoke(api, "d 1?x"));

    // Gathers only writes, in the order made and without those to auth/token, so that one
    // comparison covers paths, bodies and order. The path is cut after the API prefix, and an
    // empty body leaves a trailing space.
    std::vector<std::string> sent;
    for (const auto& request : server.requests())
        if (request.method != "GET" && !request.path.endsWith(QLatin1String("auth/token")))
            sent.push_back(request.method.toStdString() + " " +
                           request.path.section(QStringLiteral("/api/v1/"), 1).toStdString() + " " +
                           request.body.toStdString());
    EXPECT_EQ(
        sent,
        (std::vector<std::string>{
            R"(POST staff {"name":"New","email":"n@corner.test","password":"pw","role":"cashier","location_ids":[]})",
            R"(POST staff/7/suspend {"reason":" late "})",
            R"(POST staff/7/reactivate {})",
            R"(POST staff/7/reactivate {"reason":"back"})",
            R"(PUT staff/7/password {"password":"pw2"})",
            "DELETE staff/7 ",
            "DELETE devices/d%201%3Fx ",
        }));
    // The history is a GET and so is not among the writes above. Exactly one request under the
    // escaped path shows that the slashes stayed inside one segment.
    EXPECT_EQ(server.requestsTo(QStringLiteral("staff/a%2F..%2Fb/access-history")).size(), 1);
}

TEST_F(ManagerApiTest, IdsThatAreNoSegmentAreRefused)
{
    for (const std::string id : {"", ".", ".."}) {
        SCOPED_TRACE(id);
        EXPECT_THROW(ManagerApi::resourcePath(QStringLiteral("staff/"), id), core::ArgumentError);
    }
    // Dots are refused only when they are the whole id. Here the escaped slashes keep everything
    // in one segment under staff/, so the path cannot climb to auth/token.
    EXPECT_EQ(ManagerApi::resourcePath(QStringLiteral("staff/"), "../auth/token"),
              QStringLiteral("staff/..%2Fauth%2Ftoken"));
}

TEST_F(ManagerApiTest, OwnPasswordChangeReportsAWrongCurrentPassword)
{
    const ApiException wrong =
        failureOf(app::team_api::changeOwnPassword(api, "nope", "new-secret"));
    // The refusal comes as a field error on "current_password", so a form can mark that field, and
    // not as a refused token, which would end the session.
    EXPECT_EQ(wrong.kind(), ApiErrorKind::rejected);
    EXPECT_TRUE(wrong.fieldErrors().contains("current_password"));
    awaitTask(app::team_api::changeOwnPassword(api, "secret-1", "new-secret"));
    EXPECT_EQ(backOffice.managers[0].password, "new-secret");
    // The caller gives the new password once and the client repeats it as the confirmation the
    // server expects.
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("app/password")).back().jsonBody().dump(),
        R"({"current_password":"secret-1","password":"new-secret","password_confirmation":"new-secret"})");
}

} // namespace
} // namespace pos::test
