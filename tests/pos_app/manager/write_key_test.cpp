// Keyed writes on loopback: every request of a write carries a key of its own, named by its place
// in the write; a second try sends its requests under the first try's keys, so the same content
// is answered by the server as the first without being handled again, and other content under
// a key is refused.
#include "pos_app/manager/manager_api.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/manager/manager_json.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/signed_in_manager.h"

#include <gtest/gtest.h>

#include <set>

namespace pos::test {
namespace {

class WriteKeyTest : public SignedInManager {
protected:
    WriteKeyTest()
    {
        for (const char* method : {"POST", "PUT", "PATCH", "DELETE"})
            server.on(method, QStringLiteral("kit/things*"), [this](const RecordedRequest&) {
                ++handled;
                return FakeAnswer::json(200, {{"data", {{"n", handled}}}});
            });
    }
    std::optional<QByteArray> lastKey() const
    {
        return server.requests().back().header("Idempotency-Key");
    }

    int handled = 0;
    app::ManagerApi keyed = api.withWriteKey("01key");
};

TEST_F(WriteKeyTest, EveryWriteCarriesAKeyOfItsOwnAndReadsCarryNone)
{
    const QString path = QStringLiteral("kit/things");
    const Json body = {{"name", "Tea"}};
    awaitTask(app::ManagerJson::postJson(keyed, path, body));
    const auto post = lastKey();
    awaitTask(app::ManagerJson::putJson(keyed, path, body));
    const auto put = lastKey();
    awaitTask(app::ManagerJson::patchJson(keyed, path, body));
    const auto patch = lastKey();
    awaitTask(app::ManagerJson::deleteJson(keyed, path));
    const auto deleted = lastKey();
    awaitTask(app::ManagerJson::uploadFile(keyed, path + QStringLiteral("/image"), "bytes",
                                           QStringLiteral("image"), QStringLiteral("a.png")));
    const auto upload = lastKey();
    awaitTask(app::ManagerJson::postJson(keyed, path, Json{{"name", "Honey"}}));
    const auto other = lastKey();
    for (const auto& key : {post, put, patch, deleted, upload, other}) {
        ASSERT_TRUE(key);
        EXPECT_TRUE(key->startsWith("01key.")) << key->toStdString();
    }
    const std::set<QByteArray> distinct{*post, *put, *patch, *deleted, *upload, *other};
    EXPECT_EQ(distinct.size(), 6u) << "each request of a write has its own";
    EXPECT_EQ(handled, 6);

    server.on("GET", path,
              [](const RecordedRequest&) { return FakeAnswer::json(200, Json::object()); });
    awaitTask(app::ManagerJson::getJson(keyed, path));
    EXPECT_FALSE(lastKey());
    awaitTask(app::ManagerJson::postJson(api, path, body));
    EXPECT_FALSE(lastKey()) << "a client without a key sends none";
}

TEST_F(WriteKeyTest, TheSameContentAgainIsAnsweredAsTheFirstAndOtherContentUnderItsKeyIsRefused)
{
    const QString path = QStringLiteral("kit/things");
    const Json first = awaitTask(app::ManagerJson::postJson(keyed, path, Json{{"name", "Tea"}}));
    const Json again = awaitTask(
        app::ManagerJson::postJson(api.withWriteKey("01key"), path, Json{{"name", "Tea"}}));
    EXPECT_EQ(again, first);
    EXPECT_EQ(handled, 1) << "recorded once";

    // The same key sent by hand with another body: the server's refusal of a reused key.
    const auto key = lastKey();
    ASSERT_TRUE(key);
    const auto refused = failureOf(
        app::ManagerJson::postJson(api, path, Json{{"name", "Honey"}}, key->toStdString()));
    EXPECT_EQ(refused.status(), 422);
    EXPECT_EQ(refused.code(), "idempotency_conflict");
    EXPECT_EQ(handled, 1);
}

TEST_F(WriteKeyTest, ATryAgainGoesUnderTheFirstTrysKeysSoACorrectedOneIsRefusedNotRecorded)
{
    const QString path = QStringLiteral("kit/things");
    const app::ManagerApi first = api.withWriteKey("02key");
    awaitTask(app::ManagerJson::postJson(first, path, Json{{"name", "Tea"}}));
    const auto one = lastKey();
    awaitTask(app::ManagerJson::postJson(first, path, Json{{"name", "Honey"}}));
    const auto two = lastKey();
    EXPECT_NE(one, two) << "two requests of one write to one path";

    // The second try, as a press again makes it: the first request as it was, the second
    // corrected after the answer was lost.
    const app::ManagerApi again = api.withWriteKey("02key");
    const Json repeated = awaitTask(app::ManagerJson::postJson(again, path, Json{{"name", "Tea"}}));
    EXPECT_EQ(lastKey(), one);
    EXPECT_EQ(repeated["data"]["n"], 1) << "answered as the first time";
    const auto refused =
        failureOf(app::ManagerJson::postJson(again, path, Json{{"name", "Honey and lemon"}}));
    EXPECT_EQ(lastKey(), two);
    EXPECT_EQ(refused.status(), 422);
    EXPECT_EQ(refused.code(), "idempotency_conflict");
    EXPECT_EQ(handled, 2) << "nothing recorded twice";
}

TEST_F(WriteKeyTest, AWriteRecordedWhoseAnswerWasLostIsAnsweredWhenSentAgain)
{
    const QString path = QStringLiteral("kit/things");
    server.http().afterHandling(FakeAnswer::drop(), "POST", path);
    // The HTTP layer may send it again by itself on a new connection; either way it is handled
    // once, and a send after a failure gets the first answer.
    Json answer;
    try {
        answer = awaitTask(app::ManagerJson::postJson(keyed, path, Json{{"name", "Tea"}}));
    } catch (const app::ApiException& lost) {
        EXPECT_EQ(lost.kind(), app::ApiErrorKind::network);
        answer = awaitTask(app::ManagerJson::postJson(keyed, path, Json{{"name", "Tea"}}));
    }
    EXPECT_EQ(answer["data"]["n"], 1) << "the first answer, not a second write";
    EXPECT_EQ(handled, 1);
}

} // namespace
} // namespace pos::test
