// Reading the account endpoints' answers, and the device description the till sends.
#include "pos_app/account/account_records.h"
#include "pos_app/account/device_description.h"
#include "pos_app/device/pulled_row.h"
#include "pos_core/json.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::AccountSignedIn;

// Answer with the user, business and token but without the optional keys. The defaults test relies
// on those staying absent, and the other tests lay their changes over this base.
Json minimalAnswer()
{
    return {{"user", {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@corner.test"}}},
            {"business", {{"code", "corner"}, {"name", "Corner Pharmacy"}}},
            {"token", "t1"}};
}

TEST(AccountRecords, AbsentKeysTakeTheirDefaults)
{
    const AccountSignedIn signedIn = AccountSignedIn::fromJson(minimalAnswer());
    EXPECT_EQ(signedIn.home, "pos");
    EXPECT_FALSE(signedIn.managesBusiness());
    EXPECT_TRUE(signedIn.user.roles.empty());
    EXPECT_TRUE(signedIn.stores.empty());
    // An absent key counts as questions already set, so an answer that leaves the key out does not
    // report them as missing.
    EXPECT_TRUE(signedIn.securityQuestionsSet);
    EXPECT_FALSE(signedIn.passwordChangeRequired);
    EXPECT_FALSE(signedIn.deviceToken);
    EXPECT_FALSE(signedIn.device);
    EXPECT_FALSE(signedIn.twoFactorSetupToken);
}

TEST(AccountRecords, EachKeyReadByItsRule)
{
    // One case: the top-level keys to lay over the minimal answer, and a check on the record read
    // from the result.
    struct Row {
        const char* what;
        Json change;
        std::function<bool(const AccountSignedIn&)> holds;
    };
    const std::vector<Row> rows = {
        {"owner manages", {{"home", "owner"}}, [](auto& s) { return s.managesBusiness(); }},
        {"stock manages", {{"home", "stock"}}, [](auto& s) { return s.managesBusiness(); }},
        {"cashier does not", {{"home", "cashier"}}, [](auto& s) { return !s.managesBusiness(); }},
        {"null home is the till", {{"home", nullptr}}, [](auto& s) { return s.home == "pos"; }},
        {"questions false",
         {{"security_questions_set", false}},
         [](auto& s) { return !s.securityQuestionsSet; }},
        {"questions null",
         {{"security_questions_set", nullptr}},
         [](auto& s) { return s.securityQuestionsSet; }},
        {"password exactly true",
         {{"password_change_required", true}},
         [](auto& s) { return s.passwordChangeRequired; }},
        {"password as text",
         {{"password_change_required", "true"}},
         [](auto& s) { return !s.passwordChangeRequired; }},
        {"password as 1",
         {{"password_change_required", 1}},
         [](auto& s) { return !s.passwordChangeRequired; }},
        {"device with token",
         {{"device", {{"token", "d1"}, {"device", {{"id", "dev"}}}}}},
         [](auto& s) { return s.deviceToken == "d1" && s.device->at("id") == "dev"; }},
        {"device without token",
         {{"device", {{"device", {{"id", "dev"}}}}}},
         [](auto& s) { return !s.deviceToken && s.device; }},
        {"roles made text",
         {{"user", {{"id", "u"}, {"name", "A"}, {"email", "e"}, {"roles", {"owner", 7}}}}},
         [](auto& s) {
             // A role that is not text is converted rather than dropped, so the number 7 is kept
             // as "7".
             return s.user.roles == std::vector<std::string>{"owner", "7"};
         }},
        {"stores by their rules",
         {{"stores",
           {{{"id", "s1"}, {"name", "A"}},
            {{"id", "s2"}, {"name", "B"}, {"is_active", false}, {"till", true}},
            {{"id", "s3"}, {"name", "C"}, {"is_active", 0}, {"till", "true"}}}}},
         [](auto& s) {
             // The two flags lean opposite ways. A store is inactive only on a literal false, so
             // s3 with 0 stays active; it is a till only on a literal true, so the text "true" in
             // s3 leaves it off.
             return s.stores ==
                 std::vector<app::StoreInfo>{
                     {"s1", "A", true, false}, {"s2", "B", false, true}, {"s3", "C", true, false}};
         }},
    };
    for (const Row& row : rows) {
        Json answer = minimalAnswer();
        // Each key replaces the whole top-level value and nothing is merged deeper. That is why
        // the row that changes the roles has to repeat the user's id, name and e-mail.
        for (const auto& [key, value] : row.change.items())
            answer[key] = value;
        EXPECT_TRUE(row.holds(AccountSignedIn::fromJson(answer))) << row.what;
    }
}

TEST(AccountRecords, AMissingOrMistypedRequiredKeyIsRefused)
{
    // A list of pairs rather than a map, because the same key is broken in several ways. A nullptr
    // here stores a JSON null under the key; it does not remove the key.
    const std::vector<std::pair<const char*, Json>> changes = {
        {"user", nullptr},
        {"user", {{"id", "u"}, {"name", "A"}}}, // no e-mail
        {"business", nullptr},
        {"business", {{"code", "corner"}}},
        {"business", {{"code", 5}, {"name", "Corner"}}},
        {"home", 3},
        {"token", 42},
        {"security_questions_set", "yes"},
        {"device", "d1"},
        {"device", {{"token", "d1"}}}, // a device token without the device
        {"stores", {{"id", "s1"}}},
        {"stores", {"s1"}},
    };
    for (const auto& [key, value] : changes) {
        Json answer = minimalAnswer();
        answer[key] = value;
        // The key and value are printed on failure, since several cases share a key and the key
        // alone would not tell them apart.
        EXPECT_THROW(AccountSignedIn::fromJson(answer), app::BadRow) << key << " " << value;
    }
    // The answer itself has to be an object; an empty array is refused in the same way as a bad
    // key.
    EXPECT_THROW(AccountSignedIn::fromJson(Json::array()), app::BadRow);
}

TEST(AccountRecords, CopiesChangeOneFieldEach)
{
    // Both flags start at the opposite of what the copies set. With the defaults, a copy that
    // changed nothing would also pass.
    Json answer = minimalAnswer();
    answer["security_questions_set"] = false;
    answer["password_change_required"] = true;
    const AccountSignedIn signedIn = AccountSignedIn::fromJson(answer);
    // The whole record is compared with a copy that differs in one field, so a method that
    // disturbed another field would fail too.
    AccountSignedIn expected = signedIn;
    expected.securityQuestionsSet = true;
    EXPECT_EQ(signedIn.withSecurityQuestionsSet(), expected);
    expected = signedIn;
    expected.passwordChangeRequired = false;
    EXPECT_EQ(signedIn.withPasswordChanged(), expected);
}

TEST(DeviceDescription, KeysInOrderCutWithoutSplittingACharacter)
{
    const Json described = app::deviceDescription(
        {QString(120, QLatin1Char('h')), QStringLiteral("Debian 12"), std::string("abc")});
    // The dumps are compared as text because that also checks the order of the keys. The name of
    // 120 letters comes out cut to 100.
    EXPECT_EQ(described.dump(),
              Json({{"name", std::string(100, 'h')},
                    {"platform", "linux"},
                    {"os_version", "Debian 12"},
                    {"app_version", "2.3.1+233"},
                    {"hardware_key", "abc"}})
                  .dump());

    // With 99 letters before it, the clef takes units 100 and 101 of the name. A plain cut at 100
    // units would keep half of the pair, so the whole character goes and 99 letters remain. The
    // system version does the same around 50: 49 letters and the clef make 51 units, and 49 are
    // kept.
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // one character, two units
    const Json cut = app::deviceDescription(
        {QString(99, QLatin1Char('h')) + clef, QString(49, QLatin1Char('v')) + clef, std::nullopt});
    EXPECT_EQ(cut["name"], std::string(99, 'h'));
    EXPECT_EQ(cut["os_version"], std::string(49, 'v'));
    // A missing hardware key is left out of the object, not sent as null.
    EXPECT_FALSE(cut.contains("hardware_key"));

    // An empty host name is replaced by a fixed one, so the name is not sent blank.
    EXPECT_EQ(app::deviceDescription({QString(), QString(), std::nullopt})["name"], "Rovalen+");
    // These facts come from the running machine, so the check is limited to the platform, which
    // does not depend on the host's name or system version.
    EXPECT_EQ(app::deviceDescription(app::DeviceFacts::current())["platform"], "linux");
}

} // namespace
} // namespace pos::test
