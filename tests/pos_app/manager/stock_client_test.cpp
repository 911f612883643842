// The stock calls on loopback: what each sends, in the server's key order, and what each
// reading makes of quantities, statuses and a broken or hostile answer.
#include "pos_app/manager/stock_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

namespace stock_api = app::stock_api;

// Runs the stock calls of `stock_api` against a loopback server and checks both directions: the
// exact request text each call sends, and what it makes of the answer. The base fixture has signed
// in by the time the constructor here gives the stock paths well-formed answers. A test then calls
// through the shared `api`, and the reading tests put a fault answer on one path just before the
// read that should meet it. Bad quantities, a missing variant or a missing id must surface as
// `core::TypeError`.
const Json countRow = {{"id", "c-1"}, {"number", 7}, {"status", "counting"}, {"items_count", 3}};
// The first line mixes a JSON number, 2.5, with decimal strings, and the second has nulls and
// neither name nor difference. One good answer thus covers both spellings of a quantity and a line
// nobody has counted yet.
const Json countDetail = {{"number", "C-7"},
                          {"location", "Main"},
                          {"status", "completed"},
                          {"items",
                           {{{"variant_id", "v-1"},
                             {"name", "Tea"},
                             {"expected", 2.5},
                             {"counted", "3.000"},
                             {"difference", "0.500"}},
                            {{"variant_id", "v-2"}, {"expected", nullptr}, {"counted", nullptr}}}}};
// The variant's own name and its product's name sit at different depths, so a reader that mixes
// them up would swap "Large" and "Tea". The quantity is negative because a sale takes stock away,
// and the null reason must read as absent.
const Json movementRow = {{"id", "mv-1"},
                          {"type", "sale"},
                          {"location_id", "l-1"},
                          {"occurred_at", "2024-03-05T10:00:00Z"},
                          {"reason", nullptr},
                          {"quantity", "-2.000"},
                          {"variant", {{"name", "Large"}, {"product", {{"name", "Tea"}}}}}};

// GoogleTest builds a new fixture for each test, so a fault or a changed answer set in one test
// does not reach the next.
class StockClientTest : public SignedInManager {
protected:
    // Each call in the request table awaits its answer and reads it, so these bodies must be
    // readable even where a test looks only at the request sent.
    StockClientTest()
    {
        answer(
            "GET", "stock/low",
            {{"data",
              {{{"name", "Tea"}, {"location", "Main"}, {"reorder_level", "5"}, {"on_hand", 1}}}}});
        // An empty list is enough here, because the request test compares only what was sent; rows
        // for this path come from the hostile answers test.
        answer("GET", "stock-levels", {{"data", Json::array()}});
        answer("GET", "stock-movements", {{"data", {movementRow}}});
        answer("GET", "stock-counts", {{"data", {countRow}}});
        // The wildcard lets one answer serve any count id, among them the escaped `c%2F1`.
        answer("GET", "stock-counts/*", {{"data", countDetail}});
        // `startCount` returns this id, and the request table checks for "c-9".
        answer("POST", "stock-counts", {{"data", {{"id", "c-9"}}}});
        answer("PUT", "stock-counts/*", {{"data", countDetail}});
        answer("POST", "stock-counts/*", {{"data", countDetail}});
        answer("POST", "stock-adjustments", {{"data", Json::object()}});
    }

    // Captures the body by value, since the handler runs on later requests, long after the braces
    // that built the argument are gone.
    void answer(const char* method, const char* path, Json body)
    {
        server.on(method, QString::fromLatin1(path),
                  [body](const RecordedRequest&) { return FakeAnswer::json(200, body); });
    }
};

// Requests are compared as whole text, so a changed key order fails as surely as a changed value.
// A call with neither query nor body still leaves the separators, which is why low stock ends in
// "? ".
TEST_F(StockClientTest, EachCallSendsItsQueryAndBodyInTheServersOrder)
{
    // The lambdas hold references to the fixture, which is sound because they run inside this
    // test. The first page is asked for without a `page` parameter; only a later page is named.
    const std::vector<RequestCase> cases{
        {"what is low", [&] { awaitTask(stock_api::lowStock(api)); }, "GET stock/low? "},
        {"every level", [&] { awaitTask(stock_api::levels(api, {})); },
         "GET stock-levels?per_page=200 "},
        {"one place below zero, page 2",
         [&] {
             // The filter fields go out in the order location, negative, page. The slash in "l/1"
             // has to become `%2F`, and the flag `true` is written as `negative=1`.
             awaitTask(stock_api::levels(api, {std::string("l/1"), true}, 2));
         },
         "GET stock-levels?per_page=200&location_id=l%2F1&negative=1&page=2 "},
        {"movements of every type", [&] { awaitTask(stock_api::movements(api, std::nullopt)); },
         "GET stock-movements?per_page=200 "},
        {"movements of one type, page 3",
         [&] { awaitTask(stock_api::movements(api, std::string("sale"), 3)); },
         "GET stock-movements?per_page=200&type=sale&page=3 "},
        {"the counts", [&] { awaitTask(stock_api::counts(api)); },
         "GET stock-counts?per_page=100 "},
        {"a count id is one segment", [&] { awaitTask(stock_api::count(api, "c/1")); },
         "GET stock-counts/c%2F1? "},
        {"a count started", [&] { EXPECT_EQ(awaitTask(stock_api::startCount(api, "l-1")), "c-9"); },
         R"(POST stock-counts? {"location_id":"l-1"})"},
        {"the lines, a blank one uncounted",
         [&] {
             // The uncounted line stays in the list with a JSON null, so the server can tell it
             // from a line that was left out or counted as zero. The counted quantity travels as
             // the string "2.5", not as a JSON number.
             awaitTask(stock_api::saveCountLines(
                 api, "c-1", {{"v-1", std::string("2.5")}, {"v-2", std::nullopt}}));
         },
         R"(PUT stock-counts/c-1/lines? {"lines":[{"variant_id":"v-1","counted":"2.5"},{"variant_id":"v-2","counted":null}]})"},
        {"a count completed", [&] { awaitTask(stock_api::completeCount(api, "c-1")); },
         "POST stock-counts/c-1/complete? "},
        {"a count cancelled", [&] { awaitTask(stock_api::cancelCount(api, "c-1")); },
         "POST stock-counts/c-1/cancel? "},
        {"an adjustment: a blank note null",
         [&] {
             // Two spaces trim to nothing, and the note then goes out as null instead of an empty
             // string; its key stays in the body either way.
             awaitTask(stock_api::adjust(api, {"l-1", "damaged", "  ", {{"v-1", "-2"}}}));
         },
         R"(POST stock-adjustments? {"location_id":"l-1","reason":"damaged","note":null,"items":[{"variant_id":"v-1","quantity":"-2"}]})"},
        {"an adjustment: the note trimmed",
         [&] {
             awaitTask(stock_api::adjust(api, {"l-1", "other", " wet ", {{"v-1", "1"}}}));
         },
         R"(POST stock-adjustments? {"location_id":"l-1","reason":"other","note":"wet","items":[{"variant_id":"v-1","quantity":"1"}]})"},
    };
    expectRequests(cases);
}

// Reads the fixture's good answers first, then sends one count row again with four different
// statuses to pin down how each is mapped.
TEST_F(StockClientTest, RecordsReadQuantitiesAndStatusesAndShowAnUnknownStatusAsSent)
{
    const auto low = awaitTask(stock_api::lowStock(api));
    ASSERT_EQ(low.size(), 1u);
    // The reorder level arrives as the string "5" and the stock on hand as the number 1; both must
    // come out as decimals of the same value.
    EXPECT_EQ(low[0].reorderLevel.compareTo(core::Decimal::parse("5")), 0);
    EXPECT_EQ(low[0].onHand.compareTo(core::Decimal::parse("1")), 0);

    const auto count = awaitTask(stock_api::count(api, "c-1"));
    // The status decides whether a count is open, so a completed one must report that it is not.
    EXPECT_EQ(count.status.status, app::CountStatus::completed);
    EXPECT_FALSE(count.isOpen());
    ASSERT_EQ(count.lines.size(), 2u);
    EXPECT_EQ(count.lines[0].expected, core::Decimal::parse("2.5")) << "a number reads alike";
    EXPECT_EQ(count.lines[0].counted, core::Decimal::parse("3.000"));
    // Null has to become an empty optional. Read as zero, it would claim that someone had counted
    // the shelf and found nothing.
    EXPECT_FALSE(count.lines[1].expected);
    EXPECT_FALSE(count.lines[1].counted) << "not counted";

    const auto moved = awaitTask(stock_api::movements(api, std::nullopt));
    ASSERT_EQ(moved.items.size(), 1u);
    EXPECT_EQ(moved.items[0].quantity, core::Decimal::parse("-2.000"));
    EXPECT_FALSE(moved.items[0].reason);
    EXPECT_EQ(moved.items[0].variant.productName, "Tea");
    EXPECT_EQ(moved.items[0].variant.ownName, "Large");

    // A status the client does not know, such as "paused", and a null one both read as cancelled;
    // neither fails the whole list.
    for (const auto& [sent, status] : {std::pair{Json("counting"), app::CountStatus::counting},
                                       std::pair{Json("cancelled"), app::CountStatus::cancelled},
                                       std::pair{Json("paused"), app::CountStatus::cancelled},
                                       std::pair{Json(), app::CountStatus::cancelled}}) {
        SCOPED_TRACE(sent.dump());
        // A copy, because `countRow` is shared by the tests in this file and only its status may
        // differ here.
        Json row = countRow;
        row["status"] = sent;
        server.fault(FakeAnswer::json(200, {{"data", {row}}}), QStringLiteral("stock-counts"), 1);
        const auto read = awaitTask(stock_api::counts(api));
        ASSERT_EQ(read.items.size(), 1u);
        EXPECT_EQ(read.items[0].status.status, status);
        // The row carries the JSON number 7, while the count detail carries the string "C-7"; the
        // number is held as text so both forms fit.
        EXPECT_EQ(read.items[0].number, "7");
    }
}

// One unreadable quantity fails the whole list, so a wrong stock figure never stands among good
// rows. "1e5" is in the set because exponent notation is refused although it would pass as a
// number elsewhere.
TEST_F(StockClientTest, AQuantityThatDoesNotReadFailsTheReadInsteadOfShowingAsSent)
{
    for (const Json& quantity : {Json("abc"), Json("1e5"), Json(true), Json::array()}) {
        SCOPED_TRACE(quantity.dump());
        Json row = movementRow;
        row["quantity"] = quantity;
        server.fault(FakeAnswer::json(200, {{"data", {row}}}), QStringLiteral("stock-movements"),
                     1);
        EXPECT_THROW(awaitTask(stock_api::movements(api, std::nullopt)), core::TypeError);
    }
}

// Each block pairs a well-formed record or row with the read that consumes it, and the shared
// helpers build the bad answers from that sample. The path given must be the one the call
// requests, or the read would not meet them.
TEST_F(StockClientTest, HostileAnswersReadOrFailPlainly)
{
    expectHostileAnswersHeld(server, QStringLiteral("stock-counts/c-1"),
                             hostileRecordAnswers(countDetail, "location", "location"),
                             [&] { awaitTask(stock_api::count(api, "c-1")); });
    expectHostileAnswersHeld(server, QStringLiteral("stock-counts"), hostileListAnswers(countRow),
                             [&] { awaitTask(stock_api::counts(api)); });
    expectHostileAnswersHeld(server, QStringLiteral("stock-movements"),
                             hostileListAnswers(movementRow),
                             [&] { awaitTask(stock_api::movements(api, std::nullopt)); });
    expectHostileAnswersHeld(
        server, QStringLiteral("stock-levels"),
        hostileListAnswers({{"variant", {{"id", "v-1"}}}, {"location_id", "l-1"}, {"quantity", 4}}),
        [&] { awaitTask(stock_api::levels(api, {})); });
    expectHostileAnswersHeld(server, QStringLiteral("transfers"),
                             hostileListAnswers({{"id", "t-1"},
                                                 {"number", 7},
                                                 {"from_location_id", "l-1"},
                                                 {"to_location_id", "l-2"},
                                                 {"status", "draft"}}),
                             [&] { awaitTask(stock_api::transfers(api, std::nullopt)); });
    expectHostileAnswersHeld(server, QStringLiteral("stock/low"),
                             hostileListAnswers({{"name", "Tea"}, {"on_hand", "1"}}, false),
                             [&] { awaitTask(stock_api::lowStock(api)); });
    // A count line without its variant cannot take a quantity: the count fails to read.
    Json noVariant = countDetail;
    // Only the first line loses its variant; the second is still whole, so this shows that a
    // single bad line fails the entire count.
    noVariant["items"][0].erase("variant_id");
    server.fault(FakeAnswer::json(200, {{"data", noVariant}}), QStringLiteral("stock-counts/c-1"),
                 1);
    EXPECT_THROW(awaitTask(stock_api::count(api, "c-1")), core::TypeError);
    // A started count whose answer names no id is a failure, not a count opened by nothing.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}), QStringLiteral("stock-counts"),
                 1);
    EXPECT_THROW(awaitTask(stock_api::startCount(api, "l-1")), core::TypeError);
}

} // namespace
} // namespace pos::test
