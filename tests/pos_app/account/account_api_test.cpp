// The account endpoints against a real HTTP server on loopback: what each request carries and
// how each answer is read.
#include "pos_app/account/account_api.h"
#include "pos_app/device/pulled_row.h"
#include "pos_core/json.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/fake_business_server.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

#include <functional>

namespace pos::test {
namespace {

// Drives the account client against a loopback server that records requests and gives canned
// answers. A test first sets the answer for the account paths, then awaits a call, then inspects
// either the last recorded request or the value or exception that came back. The client is built
// anew for a call with the bearer token it should carry, while the server and the network manager
// are shared by the whole test, so an answer stays in force until it is set again.
app::AccountCredentials plain()
{
    return {"e@x", "pw", std::nullopt, std::nullopt, std::nullopt};
}

// Holds the fields of several endpoints at once (sign-in, two-factor enrolment, security
// questions), so one answer serves them all; a reader takes the fields it needs and ignores the
// rest.
Json signedInData()
{
    return {{"user", {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@corner.test"}}},
            {"business", {{"code", "corner"}, {"name", "Corner"}}},
            {"token", "t1"},
            {"key", "K"},
            {"uri", "otpauth://x"},
            {"questions", {{"pet", "Pet?"}}}};
}

class AccountApiTest : public ::testing::Test {
protected:
    // Without a token the getter yields nothing and the request goes out with no Authorization
    // header, which the rows with an empty bearer check.
    app::AccountApi api(std::optional<std::string> token = std::nullopt)
    {
        app::TokenGetter bearer = [token]() -> std::optional<QString> {
            return token ? std::optional(QString::fromStdString(*token)) : std::nullopt;
        };
        return app::AccountApi(app::ApiClient(server.address(), http, std::move(bearer)));
    }
    // Every account path answers `data`.
    void answerAll(const Json& data)
    {
        // The handler holds its own copy of the data, since it runs after this method has
        // returned. A later call takes the place of the earlier answer, and several tests change
        // answers midway that way.
        for (const char* method : {"GET", "POST", "PUT"})
            server.on(method, QStringLiteral("app/*"), [data](const RecordedRequest&) {
                return FakeAnswer::json(200, {{"data", data}});
            });
    }
    // Every account path answers what each of them needs.
    void answerAllAlike()
    {
        answerAll(signedInData());
        // Recovery needs its own answer because it reads its questions as a list of texts, while
        // the shared data holds them as an object of key and text.
        server.on("POST", QStringLiteral("app/recover"), [](const RecordedRequest&) {
            return FakeAnswer::json(
                200, {{"data", {{"recovery_token", "r1"}, {"questions", {"Pet?"}}}}});
        });
    }
    // Needs at least one request to have been made, as it takes the back of the recorded list.
    const RecordedRequest& last() const { return server.requests().back(); }

    FakeBusinessServer server;
    QNetworkAccessManager http;
    const Json device = {{"name", "till"}};
};

TEST_F(AccountApiTest, EveryEndpointSendsItsMethodPathBearerAndBodyKeysInOrder)
{
    answerAllAlike();
    // An empty bearer means the header must be absent, and a null body means that nothing at all
    // may be sent as the body, not even an empty object.
    struct Row {
        std::function<QCoro::Task<>()> call;
        QByteArray method;
        QString path;
        std::optional<QByteArray> bearer;
        Json body;
    };
    // Turns a task with a result into one without, so that calls of different result types fit the
    // one function type in Row. The task is moved in because it is awaited here. Calls that
    // already return no result are used without it.
    const auto drop = [](auto task) -> QCoro::Task<> { co_await std::move(task); };
    // The blanks in the arguments show which texts are trimmed. Names, emails, codes and answers
    // lose them, while passwords go out exactly as typed. The business is sent as typed at sign-in
    // (" Corner "), but trimmed and lowercased for a recovery, so " CoRNer Shop " becomes "corner
    // shop".
    const std::vector<Row> rows = {
        {[&] {
             return drop(api().registerAccount(
                 {" Ann ", " Corner ", " Main ", " ann@corner.test ", " pw ", " 0123 "}, device));
         },
         "POST",
         "app/register",
         std::nullopt,
         {{"owner_name", "Ann"},
          {"business_name", "Corner"},
          {"store_name", "Main"},
          {"email", "ann@corner.test"},
          {"password", " pw "},
          {"password_confirmation", " pw "},
          {"phone", "0123"},
          {"terms", true},
          {"device", {{"name", "till"}}}}},
        {[&] {
             return drop(api().signIn(
                 {" ann@corner.test ", " pw ", " 123 ", " Corner ", "dev-token"}, device));
         },
         "POST",
         "app/sign-in",
         std::nullopt,
         {{"email", "ann@corner.test"},
          {"password", " pw "},
          {"code", "123"},
          {"business", " Corner "},
          {"device_token", "dev-token"},
          {"device", {{"name", "till"}}}}},
        {[&] { return drop(api("setup").startTwoFactor()); }, "POST", "app/two-factor",
         QByteArray("Bearer setup"), nullptr},
        {[&] { return drop(api("setup").confirmTwoFactor(" 123456 ", device, std::nullopt)); },
         "POST",
         "app/two-factor/confirm",
         QByteArray("Bearer setup"),
         {{"code", "123456"}, {"device", {{"name", "till"}}}}},
        {[&] { return drop(api("account").securityQuestions()); }, "GET", "app/security-questions",
         QByteArray("Bearer account"), nullptr},
        {[&] {
             return api("account").saveSecurityQuestions(" pw ", "pet", " Rex ", "street", " Elm ");
         },
         "PUT",
         "app/security-questions",
         QByteArray("Bearer account"),
         {{"current_password", " pw "},
          {"first", "pet"},
          {"first_answer", "Rex"},
          {"second", "street"},
          {"second_answer", "Elm"}}},
        {[&] { return api("account").changePassword(" old ", " new "); },
         "PUT",
         "app/password",
         QByteArray("Bearer account"),
         {{"current_password", " old "},
          {"password", " new "},
          {"password_confirmation", " new "}}},
        {[&] { return drop(api().startRecovery(" ann@corner.test ", " rc-1 ", " CoRNer Shop ")); },
         "POST",
         "app/recover",
         std::nullopt,
         {{"email", "ann@corner.test"}, {"code", "rc-1"}, {"business", "corner shop"}}},
        {[&] {
             return api().finishRecovery("r1", {" Rex ", "Elm"}, " pw ");
         },
         "POST",
         "app/recover/reset",
         std::nullopt,
         {{"recovery_token", "r1"},
          {"answers", {"Rex", "Elm"}},
          {"password", " pw "},
          {"password_confirmation", " pw "}}},
    };
    for (const Row& row : rows) {
        // The call is made here and not while the table is built, so last() refers to this row's
        // request.
        awaitTask(row.call());
        EXPECT_EQ(last().method, row.method) << row.path.toStdString();
        EXPECT_EQ(last().path, "/rovalen/api/v1/" + row.path);
        EXPECT_EQ(last().header("Authorization"), row.bearer) << row.path.toStdString();
        if (row.body.is_null())
            EXPECT_TRUE(last().body.isEmpty()) << row.path.toStdString();
        else // dump() keeps the key order, which the comparison of objects would not
            EXPECT_EQ(last().jsonBody().dump(), row.body.dump()) << row.path.toStdString();
    }
}

TEST_F(AccountApiTest, BlankOptionalTextsAreLeftOut)
{
    answerAllAlike();
    awaitTask(api().registerAccount({"A", "B", "C", "e@x", "pw", "  "}, device));
    EXPECT_FALSE(last().jsonBody().contains("phone"));
    // A code of a space and a tab counts as blank. The whole body is compared, which also shows
    // that the absent business and device token leave no null keys behind.
    awaitTask(api().signIn({"e@x", "pw", " \t", std::nullopt, std::nullopt}, device));
    EXPECT_EQ(last().jsonBody().dump(),
              Json({{"email", "e@x"}, {"password", "pw"}, {"device", device}}).dump());
    awaitTask(api().startRecovery("e@x", "c", "   "));
    EXPECT_FALSE(last().jsonBody().contains("business"));
}

TEST_F(AccountApiTest, SeveralBusinessesAreOfferedInTheServersOrder)
{
    // The codes come as b, then a, so a client that sorted the choices would fail the comparison
    // below.
    answerAll(
        {{"choose_business", {{{"code", "b"}, {"name", "Bee"}}, {{"code", "a"}, {"name", "Ay"}}}}});
    // The choice of business arrives as an exception and not as a result, so a sign-in that
    // returns normally is the failure here.
    try {
        awaitTask(api().signIn(plain(), device));
        FAIL() << "no choice";
    } catch (const app::ChooseBusiness& choose) {
        EXPECT_EQ(choose.businesses(),
                  (std::vector<app::BusinessChoice>{{"b", "Bee"}, {"a", "Ay"}}));
    }
    // A choice without a name is refused as a bad row and not offered with an empty label.
    answerAll({{"choose_business", {{{"code", "b"}}}}});
    EXPECT_THROW(awaitTask(api().signIn(plain(), device)), app::BadRow);
}

TEST_F(AccountApiTest, AnswersAreReadByTheirRules)
{
    // One answer feeds three endpoints, each reading its own fields. It mixes types on purpose: a
    // number and a null among the recovery codes, a number and a boolean among the questions, and
    // the text "true" where a boolean belongs.
    answerAll({{"key", "K"},
               {"uri", "otpauth://x"},
               {"recovery_codes", {"a", 12, nullptr}},
               {"questions", {{"pet", "Pet?"}, {"year", 18446744073709551616.0}, {"odd", true}}},
               {"is_set", "true"},
               {"recovery_token", "r1"}});
    const auto enrolment = awaitTask(api("s").startTwoFactor());
    // Codes that are not texts are turned into their JSON text, so 12 becomes "12" and null
    // becomes "null", and none is dropped.
    EXPECT_EQ(enrolment.recoveryCodes, (std::vector<std::string>{"a", "12", "null"}));
    const auto questions = awaitTask(api("t").securityQuestions());
    EXPECT_FALSE(questions.isSet); // only exactly true
    // All three questions survive, including the one whose value is 2 to the power of 64, one more
    // than an unsigned 64-bit integer can hold. They keep the server's order; sorted by key, "odd"
    // would come first and not last.
    ASSERT_EQ(questions.questions.size(), 3u);
    EXPECT_EQ(questions.questions[0], (std::pair<std::string, std::string>{"pet", "Pet?"}));
    EXPECT_EQ(questions.questions[2], (std::pair<std::string, std::string>{"odd", "true"}));
    // A recovery's questions come from a list; an object there is no list.
    EXPECT_THROW(awaitTask(api().startRecovery("e", "c", std::nullopt)), app::BadRow);

    answerAll({{"key", "K"}});
    EXPECT_THROW(awaitTask(api("s").startTwoFactor()), app::BadRow); // no "uri"
    // Missing questions are read as an empty list, unlike questions of the wrong type, which
    // throw.
    answerAll({{"recovery_token", "r1"}});
    EXPECT_TRUE(awaitTask(api().startRecovery("e", "c", std::nullopt)).questions.empty());
    // Here data is a plain text and not an object, so there are no fields to look up.
    server.on("POST", QStringLiteral("app/*"), [](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", "x"}});
    });
    EXPECT_THROW(awaitTask(api().signIn(plain(), device)), app::BadRow);
}

TEST_F(AccountApiTest, HostileAnswersFailCleanly)
{
    // A hundred thousand opening brackets that are never closed: invalid JSON, and nested deeply
    // enough to exhaust the stack of a reader that recurses once per level. The call has to end in
    // an exception; its type is left open.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "[";
    server.on("POST", QStringLiteral("app/*"), [deep](const RecordedRequest&) {
        return FakeAnswer::bytes(200, "application/json", QByteArray::fromStdString(deep));
    });
    EXPECT_ANY_THROW(awaitTask(api().signIn(plain(), device)));
    server.on("POST", QStringLiteral("app/*"), [](const RecordedRequest&) {
        return FakeAnswer::bytes(200, "application/json",
                                 QByteArray("{\"data\":{\"user\":{\"id\":\"u\\u0000\"}}}"));
    });
    EXPECT_THROW(awaitTask(api().signIn(plain(), device)), app::BadRow);
}

} // namespace
} // namespace pos::test
