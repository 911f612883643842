// The signed-in cashier: PIN sign-in through the services' client, the account sign-in that
// follows setting a till up, and signing out.
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_core/errors.h"
#include "tests/pos_app/state/state_fixture.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::StaffSession;

// Tests run on StateTest's container, database and fake server. Only a test that calls pair() has
// a paired till.
class StaffSessionTest : public StateTest {
protected:
    app::StaffSessionNotifier& session() { return providers.notifier(app::staffSessionProvider); }
    // Reads the provider anew on each call, so every expectation sees the session as it stands
    // then.
    const std::optional<StaffSession>& signedIn()
    {
        return providers.read(app::staffSessionProvider);
    }
    // Waits until the staff list holds the id, because rows written by exec() reach the provider
    // asynchronously. `found` points into the provider's own list, so the member is returned as a
    // copy; an id that never turns up throws.
    app::StaffMember member(const std::string& id)
    {
        const auto* found = static_cast<const app::StaffMember*>(nullptr);
        waitFor(app::staffMembersProvider, [&](const std::vector<app::StaffMember>& staff) {
            for (const auto& m : staff)
                if (m.id() == id)
                    found = &m;
            return found != nullptr;
        });
        return found ? *found : throw std::logic_error("no staff member " + id);
    }
    app::ManagerUser manager(std::vector<std::string> roles)
    {
        return {"mgr-1", "Mona", "mona@example.invalid", std::move(roles)};
    }
};

TEST_F(StaffSessionTest, SignInWithAccountWithoutAClient)
{
    EXPECT_FALSE(signedIn());
    try {
        awaitTask(session().signInWithAccount("account-token", manager({"owner"}), "pos"));
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "signed in without a client";
    } catch (const core::StateError& error) {
        EXPECT_STREQ(error.what(), "This device is not a till.");
    }
    EXPECT_FALSE(signedIn());
    // The refusal comes before any request is sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(StaffSessionTest, SignInWithAccountTakesTheFirstRoleOrTheHomeAndSyncsOnce)
{
    pair();
    // With no roles the session takes the third argument, "pos", as its role. The later sign-in
    // with {"manager", "owner"} takes "manager", the first in the list, and ignores "pos".
    awaitTask(session().signInWithAccount("account-token", manager({}), "pos"));
    EXPECT_EQ(signedIn(), (StaffSession{"mgr-1", "Mona", "pos", "staff-session-1"}));
    const auto calls = server.requestsTo("device/staff-sessions/account");
    // ASSERT, since calls[0] is read next and must exist.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].jsonBody(), (nlohmann::ordered_json{{"account_token", "account-token"}}));
    EXPECT_EQ(calls[0].header("X-Activation-Epoch"), "1");
    // The sync ran to its end before the call completed.
    EXPECT_EQ(server.requestsTo("device/bootstrap").size(), 1);
    EXPECT_TRUE(status().lastSync);

    session().signOut();
    EXPECT_FALSE(signedIn());
    awaitTask(session().signInWithAccount("account-token", manager({"manager", "owner"}), "pos"));
    EXPECT_EQ(signedIn()->role, "manager");
}

TEST_F(StaffSessionTest, PinSignInOnlineThenAFailedOneKeepsTheSession)
{
    pair();
    // The till's own rows give the session its name and role; the PINs are set on the fake server
    // alone, in staffPins.
    exec("INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
         "pin_version) VALUES ('u1', 'Ann', 'cashier', '[]', '0', 1), "
         "('u2', 'Ben', 'cashier', '[]', '0', 1)");
    business().staffPins = {{"u1", "1234"}, {"u2", "9999"}};

    awaitTask(session().signIn(member("u1"), "1234"));
    EXPECT_EQ(signedIn(), (StaffSession{"u1", "Ann", "cashier", "staff-session-1"}));

    // Ben's PIN is 9999, so 0000 is refused with the server's code, and Ann must still be signed
    // in afterwards.
    EXPECT_EQ(failureOf(session().signIn(member("u2"), "0000")).code(), "pin_invalid");
    EXPECT_EQ(signedIn()->userId, "u1");
    session().signOut();
    EXPECT_FALSE(signedIn());
}

TEST_F(StaffSessionTest, PinSignInOfflineWhenTheTillIsNotPaired)
{
    // The row names Ann but nothing stores a verifier for her PIN, so an unpaired till cannot
    // check 1234 and asks for an online sign-in.
    exec("INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
         "pin_version) VALUES ('u1', 'Ann', 'cashier', '[]', '0', 1)");
    try {
        awaitTask(session().signIn(member("u1"), "1234"));
        FAIL() << "signed in without a verifier";
    } catch (const app::StaffSignInException& error) {
        EXPECT_EQ(error.failure(), app::StaffSignInFailure::needsOnlineSignIn);
    }
    EXPECT_FALSE(signedIn());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace pos::test
