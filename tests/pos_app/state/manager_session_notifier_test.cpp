// The back-office session in the app's providers, against the fake server on loopback.
#include "pos_app/api/api_exception.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/fake_back_office.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::DeviceKeys;

// Drives one manager session through sign-in, adoption, refusal and sign-out, and checks what each
// step leaves in the providers and what it sends. The fixture adds an account to the fake back
// office and stores the server's address before a test body runs, because the client cannot be
// built without an address. Tests act through the notifier and look at the session, the suspended
// flag and the remembered sign-in. The requests the server recorded show the rest, above all which
// token a sign-out carried.
class ManagerSessionNotifierTest : public StateTest {
protected:
    ManagerSessionNotifierTest()
    {
        backOffice.addManager("ann@corner.test", "secret-1");
        awaitTask(app::DeviceValueAccess::setValue(db(), std::string(DeviceKeys::serverUrl),
                                                   server.address().toString().toStdString()));
    }
    app::ManagerSessionNotifier& notifier()
    {
        return providers.notifier(app::managerSessionProvider);
    }
    // Hands back a reference, not a copy, so a test that needs the token after the session has
    // ended copies it first.
    const std::optional<app::ManagerSession>& session()
    {
        return providers.read(app::managerSessionProvider);
    }
    bool suspended() { return providers.read(app::accessSuspendedProvider); }
    // The default names are padded with spaces while the account was added without them, so a
    // sign-in succeeds only if the names are trimmed on the way.
    void signIn(std::string business = " corner ", std::string email = " ann@corner.test ")
    {
        awaitTask(
            notifier().signIn({std::move(business), std::nullopt, std::move(email), "secret-1"}));
    }
    // Fetched anew on each call, so a test gets the client the provider holds after the latest
    // session change.
    const app::ManagerApi& api() { return *settled(app::managerApiProvider); }
    // Filters by method, so other requests to the same path do not count as sign-outs.
    QList<RecordedRequest> signOuts() const
    {
        QList<RecordedRequest> found;
        for (const auto& request : server.requestsTo(QStringLiteral("auth/token")))
            if (request.method == "DELETE")
                found.push_back(request);
        return found;
    }

    // As a member it is built before the constructor body runs, which is why the body can already
    // add an account.
    FakeBackOffice backOffice{server};
};

TEST_F(ManagerSessionNotifierTest, SignInSetsTheSessionRemembersTheTrimmedNamesAndLiftsSuspension)
{
    // Raised by hand, so that the later check sees it fall because of the sign-in.
    providers.notifier(app::accessSuspendedProvider).set(true);
    EXPECT_FALSE(session());
    signIn();
    ASSERT_TRUE(session());
    EXPECT_EQ(session()->business, "corner");
    EXPECT_EQ(session()->user.email, "ann@corner.test");
    EXPECT_FALSE(suspended());
    ASSERT_TRUE(settled(app::lastManagerSignInProvider));
    EXPECT_EQ(settled(app::lastManagerSignInProvider)->business, QStringLiteral("corner"));
    EXPECT_EQ(settled(app::lastManagerSignInProvider)->email, QStringLiteral("ann@corner.test"));
}

TEST_F(ManagerSessionNotifierTest, AFailedSignInLeavesSessionAndFlagAlone)
{
    signIn();
    const std::string token = session()->token;
    providers.notifier(app::accessSuspendedProvider).set(true);
    // The names match the account and just the password is wrong. The exception reaches the
    // caller, and the earlier session keeps its token.
    EXPECT_THROW(awaitTask(notifier().signIn({"corner", std::nullopt, "ann@corner.test", "no"})),
                 app::WrongCredentials);
    EXPECT_EQ(session()->token, token);
    EXPECT_TRUE(suspended());
}

TEST_F(ManagerSessionNotifierTest, SignOutClearsBeforeTheDeleteAndSwallowsItsFailure)
{
    awaitTask(notifier().signOut());
    EXPECT_TRUE(signOuts().empty()); // nobody signed in: no request

    signIn();
    const std::string token = session()->token;
    // The server holds this 500 back until releaseHeld, which leaves time to look at the session
    // while the DELETE is unanswered.
    server.fault(FakeAnswer::error(500, "server_error").held(), QStringLiteral("auth/token"), 1);
    bool done = false;
    // The notifier and the flag are passed as parameters because the lambda is a temporary:
    // captures would die with it at the end of the statement, while the suspended coroutine keeps
    // its parameters in its own frame.
    auto running = [](app::ManagerSessionNotifier& signingOut, bool& ended) -> QCoro::Task<> {
        co_await signingOut.signOut();
        ended = true;
    }(notifier(), done);
    EXPECT_FALSE(session());         // before any answer
    awaitTask(notifier().signOut()); // the second one finds nothing to do
    // Waits until the DELETE has been recorded, since releaseHeld below must find exactly one held
    // answer.
    processEventsUntil([&] { return !signOuts().empty(); });
    EXPECT_EQ(server.releaseHeld(), 1);
    // The flag is set only if signOut returns normally; an exception caused by the 500 would skip
    // the assignment.
    processEventsUntil([&] { return done; });
    ASSERT_EQ(signOuts().size(), 1);
    EXPECT_EQ(signOuts()[0].header("Authorization"), "Bearer " + QByteArray::fromStdString(token));
}

TEST_F(ManagerSessionNotifierTest, TheTillsStaffSignOutEndsTheSession)
{
    pair();
    auto& staff = providers.notifier(app::staffSessionProvider);
    awaitTask(
        staff.signInWithAccount("account-token", {"mgr-1", "Ann", "ann@corner.test", {}}, "pos"));
    signIn();
    ASSERT_TRUE(session());
    staff.signOut();
    // Nothing is awaited since the staff sign-out, so the session has to end within that call; the
    // DELETE may follow later.
    EXPECT_FALSE(session());
    processEventsUntil([&] { return !signOuts().empty(); });
}

TEST_F(ManagerSessionNotifierTest, AStaffSignOutEndsTheSessionWithTheOldToken)
{
    signIn();
    const std::string token = session()->token;
    // The arguments say whether staff were signed in before and after the change. Of the three
    // pairs tried here, only true to false ends the session.
    notifier().staffSessionChanged(false, true); // someone signing in
    notifier().staffSessionChanged(true, true);  // someone taking over
    EXPECT_TRUE(session());
    notifier().staffSessionChanged(true, false);
    EXPECT_FALSE(session());
    processEventsUntil([&] { return !signOuts().empty(); });
    EXPECT_EQ(signOuts()[0].header("Authorization"), "Bearer " + QByteArray::fromStdString(token));
    EXPECT_EQ(backOffice.tokens.count(token), 0u);
}

TEST_F(ManagerSessionNotifierTest, TheSharedClientFollowsTheSessionAndEndsItWhenRefused)
{
    // Without a session the request still goes out, but with no Authorization header.
    EXPECT_THROW(awaitTask(app::ManagerJson::getJson(api(), QStringLiteral("reports/today"))),
                 app::ApiException);
    EXPECT_FALSE(server.requestsTo(QStringLiteral("reports/today")).back().header("Authorization"));

    signIn();
    awaitTask(app::ManagerJson::getJson(api(), QStringLiteral("reports/today")));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("reports/today")).back().header("Authorization"));

    // This refusal ends the session and also raises the flag, unlike the plain 401 below.
    server.fault(FakeAnswer::error(403, "account_suspended"), QStringLiteral("reports/today"), 1);
    EXPECT_THROW(awaitTask(app::ManagerJson::getJson(api(), QStringLiteral("reports/today"))),
                 app::ApiException);
    EXPECT_FALSE(session());
    EXPECT_TRUE(suspended());
    // The remembered sign-in outlives the session.
    EXPECT_EQ(settled(app::lastManagerSignInProvider)->email, QStringLiteral("ann@corner.test"));

    // A plain 401 ends the next session without touching the flag; adopt lifts it.
    app::ManagerUser user{"u9", "Bo", "bo@corner.test", {"owner"}};
    notifier().adopt("corner", "account-token", user);
    EXPECT_FALSE(suspended());
    EXPECT_EQ(session()->token, "account-token");
    // The adopted token was not issued by the fake back office, so the server refuses it.
    EXPECT_THROW(awaitTask(app::ManagerJson::getJson(api(), QStringLiteral("reports/today"))),
                 app::ApiException);
    EXPECT_FALSE(session());
    EXPECT_FALSE(suspended());
}

TEST_F(ManagerSessionNotifierTest, ForgettingTheLastSignInRemovesIt)
{
    signIn();
    EXPECT_TRUE(settled(app::lastManagerSignInProvider));
    awaitTask(notifier().forgetLastSignIn());
    EXPECT_FALSE(settled(app::lastManagerSignInProvider));
}

// The account sign-in writes the remembered sign-in itself and hands its session over: the
// manager sign-in form must then offer that e-mail, not the one read before.
TEST_F(ManagerSessionNotifierTest, AnAdoptedSessionRereadsTheRememberedSignIn)
{
    signIn();
    // This read makes the provider hold the first e-mail; without it the last check would pass
    // even if adopt caused no second read.
    EXPECT_EQ(settled(app::lastManagerSignInProvider)->email, QStringLiteral("ann@corner.test"));
    // Written straight to the device values, so nothing has told the provider yet.
    awaitTask(
        app::DeviceValueAccess::setJson(db(), std::string(DeviceKeys::managerSignIn),
                                        {{"business", "corner"}, {"email", "bo@corner.test"}}));
    notifier().adopt("corner", "account-token", {"u9", "Bo", "bo@corner.test", {"owner"}});
    EXPECT_EQ(settled(app::lastManagerSignInProvider)->email, QStringLiteral("bo@corner.test"));
}

TEST_F(ManagerSessionNotifierTest, WithoutAServerAddressTheClientFails)
{
    awaitTask(app::DeviceValueAccess::removeValue(db(), std::string(DeviceKeys::serverUrl)));
    // A try block instead of EXPECT_THROW because the message is checked too; FAIL covers the case
    // where nothing is thrown.
    try {
        settled(app::managerApiProvider);
        FAIL() << "a client without an address";
    } catch (const core::StateError& error) {
        EXPECT_STREQ(error.what(), "This till is not registered with a server.");
    }
}

} // namespace
} // namespace pos::test
