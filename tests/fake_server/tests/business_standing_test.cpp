// Who may sell at the till and who keeps their sign-in, by role and standing: a staff session by
// account only for an active member of a selling role, the till's staff list's own rule; a
// suspended member's tokens refused as suspended at their next request, and their next sign-in
// too, until they are reactivated and sign in afresh.
#include "tests/fake_server/tests/business_fixture.h"

#include "pos_app/api/api_exception.h"

namespace pos::test {
namespace {

class StandingTest : public BusinessTest {
protected:
    std::string idOf(const std::string& email) const
    {
        for (const FakeManager& manager : business.backOffice.managers)
            if (manager.email == email)
                return manager.user.value("id", "");
        return {};
    }

    // The owner's write on a member's access, the owner's token put back afterwards.
    void changeAccess(const std::string& email, const char* action)
    {
        const std::string kept = token;
        signIn("owner@corner.test");
        const auto [status, answer] =
            backOffice("POST", QString::fromStdString("staff/" + idOf(email) + "/" + action),
                       {{"reason", "Till short"}});
        ASSERT_EQ(status, 200) << answer.dump();
        token = kept;
    }

    std::pair<int, std::string> accountSession(const std::string& accountToken)
    {
        const auto [status, answer] =
            device("POST", QStringLiteral("device/staff-sessions/account"),
                   {{"account_token", accountToken}});
        return {status, answer.value("code", "")};
    }

    std::pair<int, std::string> tillSignIn(const std::string& email)
    {
        return send("POST", QStringLiteral("app/sign-in"),
                    {{"email", email}, {"password", demoPassword}});
    }

    std::pair<int, std::string> send(const QByteArray& method, const QString& path,
                                     const Json& body)
    {
        const auto [status, answer] = backOffice(method, path, body);
        return {status, answer.is_object() ? answer.value("code", "") : ""};
    }
};

TEST_F(StandingTest, OnlyAnActiveMemberOfASellingRoleGetsAStaffSessionByAccount)
{
    struct Case {
        const char* email;
        bool suspended;
        int status;
        const char* code;
    };
    const Case cases[] = {
        {"stock@corner.test", false, 422, "role_not_allowed"},
        {"lena@corner.test", false, 200, ""},
        {"manager@corner.test", false, 200, ""},
        {"owner@corner.test", false, 200, ""},
        {"lena@corner.test", true, 422, "account_suspended"},
        {"manager@corner.test", true, 422, "account_suspended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.email) + (c.suspended ? " suspended" : ""));
        signIn(c.email);
        const std::string signedIn = token;
        if (c.suspended)
            changeAccess(c.email, "suspend");
        const auto [status, code] = accountSession(signedIn);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(code, c.code);
        if (c.suspended)
            changeAccess(c.email, "reactivate");
    }
}

TEST_F(StandingTest, AStaffSessionByAccountWantsALiveAccountTokenAndAStoreTheMemberWorksAt)
{
    EXPECT_EQ(accountSession("manager-token-made-up"),
              std::pair(422, std::string("account_sign_in_invalid")));
    signIn("lena@corner.test");
    for (Json& member : business.backOffice.team)
        if (member.value("email", "") == "lena@corner.test")
            member["location_ids"] = Json::array({"loc-harbour"});
    EXPECT_EQ(accountSession(token), std::pair(422, std::string("store_not_allowed")));
    const auto [status, answer] =
        device("POST", QStringLiteral("device/staff-sessions/account"), Json::object());
    EXPECT_EQ(status, 422);
    EXPECT_TRUE(answer["errors"].contains("account_token")) << answer.dump();
}

// The suspension reaches the member's next request whatever they were doing, and their next
// sign-in on the web or at a till; the rest of the team goes on.
TEST_F(StandingTest, ASuspendedMembersTokenAndSignInAreRefusedUntilReactivated)
{
    struct Case {
        const char* email;
        const char* reads; // a route the role may read
    };
    const Case cases[] = {
        {"manager@corner.test", "reports/today"},
        {"stock@corner.test", "products"},
        {"lena@corner.test", "locations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email);
        signIn(c.email);
        const std::string before = token;
        changeAccess(c.email, "suspend");

        EXPECT_EQ(send("GET", QString::fromLatin1(c.reads), {}),
                  std::pair(403, std::string("account_suspended")));
        EXPECT_EQ(tillSignIn(c.email), std::pair(403, std::string("account_suspended")));
        EXPECT_THROW(signIn(c.email), app::ApiException);
        signIn("owner@corner.test");
        EXPECT_EQ(send("GET", QString::fromLatin1(c.reads), {}).first, 200) << "the owner goes on";

        changeAccess(c.email, "reactivate");
        token = before;
        EXPECT_EQ(send("GET", QString::fromLatin1(c.reads), {}).first, 401)
            << "signed out everywhere";
        signIn(c.email);
        EXPECT_EQ(send("GET", QString::fromLatin1(c.reads), {}).first, 200);
    }
}

// A till that sells on under a member suspended meanwhile is told to hold the sale for a
// manager's decision; the business does not count it.
TEST_F(StandingTest, ASaleUnderASuspendedMembersNameIsHeldForReview)
{
    changeAccess("lena@corner.test", "suspend");
    const std::size_t sales = business.sales.sales.size();
    Json sold = record("r-9", "sale.completed",
                       {{"sale_id", "sale-9"},
                        {"number", "R-9"},
                        {"lines", Json::array()},
                        {"total", 0},
                        {"payments", Json::array()}});
    sold["staff_id"] = idOf("lena@corner.test");
    const auto [status, answer] =
        device("POST", QStringLiteral("device/sync/push"), {{"records", {sold}}});
    ASSERT_EQ(status, 200);
    EXPECT_EQ(answer["data"]["results"][0]["status"], "review");
    EXPECT_EQ(answer["data"]["results"][0]["code"], "staff_suspended");
    EXPECT_EQ(business.sales.sales.size(), sales);
}

// Removing a member's access or setting them a new password signs them out everywhere.
TEST_F(StandingTest, RemovedAccessAndANewPasswordEndTheMembersTokens)
{
    for (const bool remove : {false, true}) {
        signIn("manager@corner.test");
        const std::string before = token;
        signIn("owner@corner.test");
        const QString path = QString::fromStdString("staff/" + idOf("manager@corner.test"));
        const auto [status, answer] = remove ? backOffice("DELETE", path)
                                             : backOffice("PUT", path + QStringLiteral("/password"),
                                                          {{"password", "a-new-password"}});
        ASSERT_EQ(status, 200) << answer.dump();
        token = before;
        EXPECT_EQ(send("GET", QStringLiteral("reports/today"), {}).first, 401) << remove;
    }
}

} // namespace
} // namespace pos::test
