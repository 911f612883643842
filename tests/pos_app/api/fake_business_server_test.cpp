#include "pos_app/api/api_client.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/fake_business_server.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

namespace pos::app {
namespace {

using test::awaitTask;
using test::failureOf;
using test::FakeAnswer;
using test::FakeBusinessServer;

class FakeBusinessServerTest : public ::testing::Test {
protected:
    ApiClient device(std::optional<QString> token = QStringLiteral("device-token"))
    {
        return ApiClient(server.address(), http, [token] { return token; });
    }

    ApiTexts epoch(int value) const { return {{"X-Activation-Epoch", QString::number(value)}}; }

    QNetworkAccessManager http;
    FakeBusinessServer server;
};

TEST_F(FakeBusinessServerTest, ActivatesBootstrapsAndHandsOutNumberBlocks)
{
    EXPECT_EQ(failureOf(device(std::nullopt).get(QStringLiteral("device/activation"))).kind(),
              ApiErrorKind::unauthenticated);
    EXPECT_EQ(awaitTask(device().get(QStringLiteral("device/activation")))["data"], nullptr);

    server.business().deviceAssigned = false;
    EXPECT_EQ(failureOf(device().post(QStringLiteral("device/activation"))).code(),
              "device_not_associated");
    server.business().deviceAssigned = true;
    const Json activation = awaitTask(device().post(QStringLiteral("device/activation")))["data"];
    EXPECT_EQ(activation["id"], "act-1");
    EXPECT_EQ(activation["epoch"], 1);

    EXPECT_EQ(failureOf(device().get(QStringLiteral("device/bootstrap"))).code(),
              "activation_epoch_required");
    EXPECT_EQ(failureOf(device().get(QStringLiteral("device/bootstrap"), epoch(2))).code(),
              "activation_epoch_mismatch");

    const Json first = awaitTask(device().post(QStringLiteral("device/number-blocks"),
                                               Json{{"series", "receipt"}}, epoch(1)))["data"];
    const Json second = awaitTask(device().post(QStringLiteral("device/number-blocks"),
                                                Json{{"series", "receipt"}}, epoch(1)))["data"];
    EXPECT_EQ(first["start_value"], 1);
    EXPECT_EQ(second["start_value"], 101);
    EXPECT_EQ(second["register_activation_id"], "act-1");

    const Json bootstrap =
        awaitTask(device().get(QStringLiteral("device/bootstrap"), epoch(1)))["data"];
    EXPECT_EQ(bootstrap["activation"], activation);
    EXPECT_EQ(bootstrap["number_blocks"].size(), 2u);
    EXPECT_EQ(bootstrap["server_time"]["unix_ms"], server.business().serverTimeMs);
    EXPECT_FALSE(bootstrap.contains("support"));
}

TEST_F(FakeBusinessServerTest, PagesStreamsAndResumesFromACursor)
{
    auto& business = server.business();
    business.pageSize = 2;
    business.streams["products"] = Json::array({{{"id", "p1"}}, {{"id", "p2"}}, {{"id", "p3"}}});
    business.streams["sales"] = Json::array({{{"id", "s1"}}});

    const Json first = awaitTask(device().get(QStringLiteral("device/pull/products")))["data"];
    EXPECT_EQ(first["rows"].size(), 2u);
    EXPECT_EQ(first["cursor"], 2);
    const Json next = awaitTask(
        device().get(QStringLiteral("device/pull/products"), {},
                     ApiTexts{{"page", QString::fromStdString(first["next_page"])}}))["data"];
    EXPECT_EQ(next["rows"], Json::array({{{"id", "p3"}}}));
    EXPECT_EQ(next["next_page"], nullptr);
    const Json resumed = awaitTask(device().get(QStringLiteral("device/pull/products"), {},
                                                ApiTexts{{"cursor", "3"}}))["data"];
    EXPECT_TRUE(resumed["rows"].empty());

    const Json sales = awaitTask(device().get(QStringLiteral("device/pull/sales")))["data"];
    EXPECT_EQ(sales["rows"].size(), 1u);
    EXPECT_FALSE(sales.contains("cursor"));
}

TEST_F(FakeBusinessServerTest, FaultsAndBlockingCodesOverrideTheRoutes)
{
    server.fault(FakeAnswer::error(503, "server_error"), QStringLiteral("device/activation"), 1);
    EXPECT_EQ(failureOf(device().get(QStringLiteral("device/activation"))).kind(),
              ApiErrorKind::server);
    EXPECT_NO_THROW(awaitTask(device().get(QStringLiteral("device/activation"))));
    server.fault(FakeAnswer::malformed(), QStringLiteral("device/bootstrap"), 1);
    EXPECT_EQ(failureOf(device().get(QStringLiteral("device/bootstrap"))).kind(),
              ApiErrorKind::malformedResponse);

    server.block("device_revoked");
    const auto revoked = failureOf(
        device().post(QStringLiteral("device/sync/push"), Json{{"records", Json::array()}}));
    EXPECT_EQ(revoked.kind(), ApiErrorKind::forbidden);
    EXPECT_EQ(revoked.code(), "device_revoked");
    server.clearFaults();
    server.block("register_in_use");
    EXPECT_EQ(failureOf(device().get(QStringLiteral("device/activation"))).kind(),
              ApiErrorKind::conflict);
    EXPECT_EQ(server.requestsTo(QStringLiteral("device/activation")).size(), 3);
}

TEST_F(FakeBusinessServerTest, RecordsPushedBatchesAndAnswersEachRecord)
{
    server.business().pushResults["r2"] = {"review", "staff_suspended"};
    const Json batch = {{"batch_id", "b1"},
                        {"records", Json::array({{{"id", "r1"}}, {{"id", "r2"}}})}};
    const Json results =
        awaitTask(device().post(QStringLiteral("device/sync/push"), batch))["data"]["results"];
    EXPECT_EQ(results, Json::parse(R"([{"id":"r1","status":"accepted","code":null},
                                       {"id":"r2","status":"review","code":"staff_suspended"}])"));
    EXPECT_EQ(server.business().pushedBatches, std::vector<Json>{batch});
}

TEST_F(FakeBusinessServerTest, OpensStaffSessionsOnlyForTheRightPin)
{
    server.business().staffPins["u1"] = "2468";
    EXPECT_EQ(failureOf(device().post(QStringLiteral("device/staff-sessions"),
                                      Json{{"user_id", "u1"}, {"pin", "1111"}}))
                  .code(),
              "pin_invalid");
    const Json session = awaitTask(device().post(QStringLiteral("device/staff-sessions"),
                                                 Json{{"user_id", "u1"}, {"pin", "2468"}}));
    EXPECT_TRUE(session["data"]["token"].is_string());
    EXPECT_EQ(awaitTask(device().deleteResource(QStringLiteral("device/staff-session"),
                                                {{"X-Staff-Session", "t"}})),
              Json::object());
}

} // namespace
} // namespace pos::app
