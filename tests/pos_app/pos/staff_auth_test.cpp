// Staff PIN sign-in online and offline, the offline lock-out, and manager approval, on the
// seeded till against the fake business server.
#include "pos_app/api/api_client.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/pos/staff_auth.h"
#include "tests/pos_app/pos/seeded_till_fixture.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/manual_timers.h"

#include <QNetworkAccessManager>

#include <set>

namespace pos::test {
namespace {

using namespace std::chrono_literals;
using app::ApiClient;
using app::StaffAuth;
using app::StaffMember;
using app::StaffSession;

constexpr const char* cashierPin = "1234";
constexpr const char* managerPin = "9999";

// Sets up what the tests share: a fake server that knows one cashier and one manager PIN, and one
// StaffAuth over the seeded database. The helpers turn each sign-in into a short string, so tests
// can compare successes, local failures and server refusals alike.
class StaffAuthTest : public SeededTillTest {
protected:
    StaffAuthTest()
    {
        // The device clock agrees with trusted time, so only deliberate moves separate them.
        clocks.wallMs = till::serverMs;
        server.business().activation =
            Json{{"id", till::activationId}, {"epoch", till::epoch}, {"ended_at", nullptr}};
        server.business().staffPins = {{till::cashierId, cashierPin},
                                       {till::managerId, managerPin}};
    }

    ApiClient client(std::chrono::milliseconds limit = ApiClient::defaultTimeLimit)
    {
        return ApiClient(
            server.address(), http, [] { return QStringLiteral("device-token"); }, limit);
    }

    // Reads the row afresh on each call, so a sign-in or check that follows a write sees the
    // current count, lock and verifier rather than an older copy.
    StaffMember member(const char* id)
    {
        return read([id, this](app::SqliteConnection& c) {
            const auto& staff = db().staffMembers();
            return app::select(c, staff).where(staff.id() == std::string(id)).getSingle();
        });
    }

    // "ok", the sign-in failure's name, or the server's refusal code.
    std::string outcome(QCoro::Task<StaffSession>&& task, StaffSession* session = nullptr)
    {
        // Only sign-in failures and API errors become strings. Another exception, such as the
        // std::runtime_error of a malformed verifier, passes through, so tests that expect one
        // await the task directly.
        try {
            const StaffSession made = awaitTask(std::move(task));
            if (session)
                *session = made;
            return "ok";
        } catch (const app::StaffSignInException& error) {
            return std::string(app::failureName(error.failure()));
        } catch (const app::ApiException& error) {
            // The server's own code wins; the error kind stands in when the answer has none. A 422
            // with pin_invalid gives "pin_invalid", while an empty 403 gives "forbidden".
            return error.code().value_or(std::string(app::kindName(error.kind())));
        }
    }

    std::string offline(const char* pin)
    {
        // A null client means no server is asked, so the stored verifier alone decides.
        return outcome(auth.signIn(member(till::cashierId), pin, nullptr));
    }
    std::string online(const char* pin)
    {
        // The sign-in keeps a pointer to this local client. That is sound because outcome() awaits
        // the task to its end before the client is destroyed.
        const ApiClient device = client();
        return outcome(auth.signIn(member(till::cashierId), pin, &device));
    }

    std::int64_t failedPins() { return member(till::cashierId).failedPins(); }
    std::optional<std::int64_t> lockedUntilSeconds()
    {
        const auto until = member(till::cashierId).lockedUntil();
        if (!until)
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::seconds>(until->time_since_epoch()).count();
    }
    // Whole seconds, the same unit as lockedUntilSeconds(), so the two can be compared directly.
    // It needs clock.now() to yield a time.
    std::int64_t trustedSeconds()
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   awaitTask(clock.now())->time_since_epoch())
            .count();
    }
    // Runs the statement as given. The updates passed in have no WHERE clause, so they change
    // every staff row, not just the cashier's.
    void setVerifier(const std::string& sql)
    {
        write([&](app::Transaction& tx) { tx.connection().exec(sql); });
    }

    FakeBusinessServer server;
    QNetworkAccessManager http;
    // Built last, from the base class's database and clocks. It takes both the trusted clock and
    // the device's wall clock, which the lock test moves apart.
    StaffAuth auth{db(), clock, clocks.wall()};
};

TEST_F(StaffAuthTest, OfflinePinsCountLockAndReset)
{
    enum class Do { offline, online, wallForward, pass };
    // One action and the state expected after it. The flag locked says that a lock end is stored,
    // not that it is still in force: after the pass step the lock has run out, yet the column
    // stays set until the next sign-in clears it.
    struct Step {
        Do action;
        const char* pin;
        const char* expected;
        std::int64_t failedPins;
        bool locked;
    };
    const char* wrong = "0000";
    // The steps share one database, so each row builds on those before it and their order matters.
    // Wrong PINs count 1, 2, 3, 4; the fifth sets the lock and puts the count back to 0. A correct
    // PIN also clears the count, so two earlier misses do not shorten the next run of five.
    const std::vector<Step> steps{
        {Do::offline, cashierPin, "needsOnlineSignIn", 0, false},
        {Do::online, cashierPin, "ok", 0, false},
        {Do::offline, cashierPin, "ok", 0, false},
        {Do::offline, wrong, "wrongPin", 1, false},
        {Do::offline, wrong, "wrongPin", 2, false},
        {Do::offline, wrong, "wrongPin", 3, false},
        {Do::offline, wrong, "wrongPin", 4, false},
        {Do::offline, wrong, "locked", 0, true},
        {Do::offline, cashierPin, "locked", 0, true},
        // Setting the device clock past the lock does not end it: trusted time still holds it.
        {Do::wallForward, nullptr, "", 0, true},
        {Do::offline, cashierPin, "locked", 0, true},
        {Do::pass, nullptr, "", 0, true},
        {Do::offline, cashierPin, "ok", 0, false},
        {Do::offline, wrong, "wrongPin", 1, false},
        {Do::offline, wrong, "wrongPin", 2, false},
        {Do::offline, cashierPin, "ok", 0, false},
        {Do::offline, wrong, "wrongPin", 1, false},
        {Do::offline, wrong, "wrongPin", 2, false},
        {Do::offline, wrong, "wrongPin", 3, false},
        {Do::offline, wrong, "wrongPin", 4, false},
        {Do::offline, wrong, "locked", 0, true},
        // The server ignores the local lock, and its sign-in clears it.
        {Do::online, cashierPin, "ok", 0, false},
        {Do::offline, wrong, "wrongPin", 1, false},
        // A server refusal is final: no offline check, nothing counted.
        {Do::online, wrong, "pin_invalid", 1, false},
    };
    // Set while a lock is being followed, so its end is checked once, at the step that created it.
    std::optional<std::int64_t> lockEnd;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        // Names the failing row by its index from 0; the first lock is at index 7.
        SCOPED_TRACE(i);
        switch (step.action) {
        case Do::offline:
            EXPECT_EQ(offline(step.pin), step.expected);
            break;
        case Do::online:
            EXPECT_EQ(online(step.pin), step.expected);
            break;
        case Do::wallForward:
            // One hour in milliseconds, added to the device clock alone.
            clocks.wallMs += 3'600'000;
            break;
        case Do::pass:
            clocks.pass(std::chrono::seconds(StaffAuth::lockSeconds));
            break;
        }
        EXPECT_EQ(failedPins(), step.failedPins);
        // A later locked step must not repeat the comparison: trusted time has moved on by the
        // pass step, while the stored end stays where it was.
        if (step.locked && !lockEnd) {
            lockEnd = lockedUntilSeconds();
            EXPECT_EQ(lockEnd, trustedSeconds() + StaffAuth::lockSeconds);
        }
        // Forgets the finished lock, so that the second one in the table has its end checked too.
        if (!step.locked)
            lockEnd.reset();
        EXPECT_EQ(lockedUntilSeconds().has_value(), step.locked);
    }
}

TEST_F(StaffAuthTest, TimeOutFallsBackOfflineWithoutToken)
{
    // An accepted online sign-in stores the verifier that the offline fallback needs.
    ASSERT_EQ(online(cashierPin), "ok");
    // Given no count, the fault stays in place, so both sign-ins below run into the time limit.
    server.fault(FakeAnswer::silent(), QStringLiteral("device/staff-sessions"));
    const ApiClient impatient = client(50ms);
    StaffSession session;
    EXPECT_EQ(outcome(auth.signIn(member(till::cashierId), cashierPin, &impatient), &session),
              "ok");
    // The fallback session has no token, since the server never opened a session for it.
    EXPECT_EQ(session, (StaffSession{till::cashierId, "Staff u-cashier", "cashier", std::nullopt}));
    // "wrongPin" is the local check's answer; a refusal by the server would read "pin_invalid".
    EXPECT_EQ(outcome(auth.signIn(member(till::cashierId), "0000", &impatient)), "wrongPin");
}

// A suspended member once signed in offline as soon as the cable was pulled, right after the
// server had refused them. Only an answer about the member's PIN or standing takes the offline
// PIN away; the server's load, its failures and the network leave it, so an honest cashier cut
// off still signs in.
TEST_F(StaffAuthTest, ARefusalOfTheMemberEndsOfflineSignInUntilThePinIsAcceptedAgain)
{
    // The field online is the outcome while the fault answers; offlineAfter is what the same
    // correct PIN gives afterwards, both with an unreachable server and with no client at all.
    struct Case {
        const char* name;
        FakeAnswer answer;
        const char* online;
        const char* offlineAfter;
    };
    // Status and code count together: pin_invalid ends offline sign-in with 422 but not with 429
    // or 500, and a 403 without a code leaves it alone. In the network row there is no answer, so
    // the first attempt already falls back and succeeds.
    const std::vector<Case> cases{
        {"wrong PIN", FakeAnswer::error(422, "pin_invalid"), "pin_invalid", "needsOnlineSignIn"},
        {"suspended", FakeAnswer::error(403, "staff_suspended"), "staff_suspended",
         "needsOnlineSignIn"},
        {"PIN locked", FakeAnswer::error(423, "pin_locked"), "pin_locked", "needsOnlineSignIn"},
        {"account suspended", FakeAnswer::error(403, "account_suspended"), "account_suspended",
         "needsOnlineSignIn"},
        {"too many requests", FakeAnswer::error(429, "pin_invalid"), "pin_invalid", "ok"},
        {"server failure", FakeAnswer::error(500, "pin_invalid"), "pin_invalid", "ok"},
        {"till refused", FakeAnswer::error(409, "register_in_use"), "register_in_use", "ok"},
        {"no code", FakeAnswer::empty(403), "forbidden", "ok"},
        {"network", FakeAnswer::drop(), "ok", "ok"},
    };
    const ApiClient device = client();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stores the offline PIN again, as the case before may have taken it away.
        ASSERT_EQ(online(cashierPin), "ok");
        // The count of 1 limits the fault to the next request.
        server.fault(c.answer, QStringLiteral("device/staff-sessions"), 1);
        EXPECT_EQ(online(cashierPin), c.online);
        // The server can no longer be reached: the sign-in falls back offline.
        server.fault(FakeAnswer::drop(), QStringLiteral("device/staff-sessions"));
        EXPECT_EQ(outcome(auth.signIn(member(till::cashierId), cashierPin, &device)),
                  c.offlineAfter);
        EXPECT_EQ(offline(cashierPin), c.offlineAfter);
        // Without this the drop would outlast the case, and after a refusal the next online
        // sign-in would end in "needsOnlineSignIn".
        server.clearFaults();
    }
    // A PIN the server accepts again brings offline sign-in back.
    ASSERT_EQ(online(cashierPin), "ok");
    EXPECT_EQ(offline(cashierPin), "ok");
}

TEST_F(StaffAuthTest, ATimedOutSignInKeepsTheOfflinePin)
{
    ASSERT_EQ(online(cashierPin), "ok");
    ManualTimers timers;
    const ApiClient impatient(
        server.address(), http, [] { return QStringLiteral("device-token"); }, 50ms, timers);
    // The refusal is held back until releaseHeld(), so it can arrive after the client has given
    // up. Heeded, this 422 would end offline sign-in.
    server.fault(FakeAnswer::error(422, "pin_invalid").held(),
                 QStringLiteral("device/staff-sessions"), 1);
    auto signIn = auth.signIn(member(till::cashierId), cashierPin, &impatient);
    // The request must have reached the server before time moves, so that the limit expires on a
    // sign-in already waiting for its answer.
    server.http().waitForHeld(1);
    // Reaches the 50 ms limit through the manual timers, with no real waiting.
    timers.advance(50ms);
    EXPECT_EQ(outcome(std::move(signIn)), "ok");
    server.releaseHeld();
    // The late refusal has been released by now, and the offline PIN must still work.
    EXPECT_EQ(offline(cashierPin), "ok");
}

// A suspended manager once went on approving voids, refunds and cash outs offline.
TEST_F(StaffAuthTest, AnApproverTheServerRefusedCannotApproveOffline)
{
    const ApiClient device = client();
    ASSERT_EQ(outcome(auth.approve(member(till::managerId), managerPin, &device, "sales.void")),
              "ok");
    server.fault(FakeAnswer::error(403, "staff_suspended"), QStringLiteral("device/staff-sessions"),
                 1);
    EXPECT_EQ(outcome(auth.approve(member(till::managerId), managerPin, &device, "sales.void")),
              "staff_suspended");
    server.fault(FakeAnswer::drop(), QStringLiteral("device/staff-sessions"));
    // The first attempt has a client whose connection drops, the second has none; neither way
    // round the server may bring the approval back.
    EXPECT_EQ(outcome(auth.approve(member(till::managerId), managerPin, &device, "sales.void")),
              "needsOnlineSignIn");
    EXPECT_EQ(outcome(auth.approve(member(till::managerId), managerPin, nullptr, "sales.void")),
              "needsOnlineSignIn");
}

TEST_F(StaffAuthTest, OnlineSessionCarriesTokenAndEpoch)
{
    StaffSession session;
    const ApiClient device = client();
    ASSERT_EQ(outcome(auth.signIn(member(till::cashierId), cashierPin, &device), &session), "ok");
    EXPECT_EQ(session.token, "staff-session-1");
    const auto sent = server.requestsTo(QStringLiteral("device/staff-sessions")).at(0);
    // Compares the whole body, so an added or missing field fails too.
    EXPECT_EQ(sent.jsonBody(), (Json{{"user_id", till::cashierId}, {"pin", cashierPin}}));
    EXPECT_EQ(sent.header("X-Activation-Epoch"), QByteArray("3"));
}

TEST_F(StaffAuthTest, AnswerWithoutDataObjectFailsAndWritesNothing)
{
    // The status is a success, but data holds a string where an object is expected.
    server.on("POST", QStringLiteral("device/staff-sessions"), [](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", "token"}});
    });
    EXPECT_EQ(online(cashierPin), "malformedResponse");
    // The seeded cashier starts without a verifier, so an empty column shows that the bad answer
    // stored none.
    EXPECT_EQ(member(till::cashierId).pinVerifier(), std::nullopt);
}

TEST_F(StaffAuthTest, UnusableVerifierNeedsOnlineSignIn)
{
    // Each edit makes a good verifier unusable. The replacements rely on the stored text
    // containing "$60000$", the iteration count; the last value has 20 digits and exceeds even the
    // unsigned 64-bit maximum of 18446744073709551615.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"pin version changed", "UPDATE staff_members SET pin_version = 2"},
        {"zero iterations",
         "UPDATE staff_members SET pin_verifier = "
         "replace(pin_verifier, '$60000$', '$0$')"},
        {"too many iterations",
         "UPDATE staff_members SET pin_verifier = "
         "replace(pin_verifier, '$60000$', '$10000001$')"},
        {"count past 64 bits",
         "UPDATE staff_members SET pin_verifier = "
         "replace(pin_verifier, '$60000$', '$99999999999999999999$')"},
    };
    for (const auto& [name, sql] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(online(cashierPin), "ok");
        setVerifier(sql);
        EXPECT_EQ(offline(cashierPin), "needsOnlineSignIn");
        // The PIN could not be judged, so it must not count towards the lock.
        EXPECT_EQ(failedPins(), 0);
        // Undoes the first case's change, so that the next case differs only by its own edit.
        setVerifier("UPDATE staff_members SET pin_version = 1");
    }
}

TEST_F(StaffAuthTest, StoredIterationCountIsUsedAndMalformedVerifierCountsNothing)
{
    // Writes a verifier with 1 iteration, which the default auth then checks. The PIN matches only
    // if the count is read from the verifier rather than taken from the checking object.
    StaffAuth quick{db(), clock, clocks.wall(), 1};
    awaitTask(quick.rememberPin(member(till::cashierId), cashierPin));
    EXPECT_EQ(offline(cashierPin), "ok");

    // Three fields instead of four: the part after the salt is absent.
    setVerifier("UPDATE staff_members SET pin_verifier = 'pbkdf2-sha256$60000$abc'");
    EXPECT_THROW(awaitTask(auth.signIn(member(till::cashierId), cashierPin, nullptr)),
                 std::runtime_error);
    // Four fields this time, but "!!" is not valid base64.
    setVerifier("UPDATE staff_members SET pin_verifier = 'pbkdf2-sha256$60000$!!$AAAA'");
    try {
        awaitTask(auth.signIn(member(till::cashierId), cashierPin, nullptr));
        ADD_FAILURE() << "signed in";
    } catch (const std::runtime_error& error) {
        // The error text must not repeat the stored verifier's contents.
        EXPECT_EQ(std::string(error.what()).find("!!"), std::string::npos);
    }
    EXPECT_EQ(failedPins(), 0);
}

TEST_F(StaffAuthTest, VerifierHasItsLengthAndAFreshSalt)
{
    std::set<std::string> salts;
    for (int i = 0; i < 2; ++i) {
        awaitTask(auth.rememberPin(member(till::cashierId), cashierPin));
        const std::string verifier = *member(till::cashierId).pinVerifier();
        // The prefix takes 20 characters, the base64 of a 16-byte salt 24, a separator 1 and the
        // base64 of a 32-byte hash 44: 20 + 24 + 1 + 44 = 89.
        EXPECT_EQ(verifier.size(), 89u);
        EXPECT_TRUE(verifier.starts_with("pbkdf2-sha256$60000$"));
        salts.insert(verifier.substr(20, 24));
    }
    // The same PIN stored twice must give two different salts; a repeated one would leave a single
    // entry in the set.
    EXPECT_EQ(salts.size(), 2u);
    EXPECT_EQ(member(till::cashierId).pinVerifierVersion(), 1);
}

TEST_F(StaffAuthTest, ApprovalChecksPermissionFirstAndEndsTheSession)
{
    const ApiClient device = client();
    EXPECT_EQ(
        refusal(auth.approve(member(till::cashierId), cashierPin, &device, "discounts.override")),
        "role_not_allowed");
    EXPECT_EQ(
        refusal(auth.approve(member(till::nullPermissionsId), cashierPin, &device, "sales.void")),
        "role_not_allowed");
    // Both refusals came from the local permission check, before a PIN or anything else was sent.
    EXPECT_TRUE(server.requests().isEmpty());

    const StaffSession session =
        awaitTask(auth.approve(member(till::managerId), managerPin, &device, "sales.void"));
    EXPECT_EQ(session.userId, till::managerId);
    // An online approval opens a session only to prove the PIN, then ends it with a DELETE on the
    // singular path, naming it by its token.
    const auto ended = server.requestsTo(QStringLiteral("device/staff-session"));
    ASSERT_EQ(ended.size(), 1);
    EXPECT_EQ(ended[0].method, "DELETE");
    EXPECT_EQ(ended[0].header("X-Staff-Session"), QByteArray::fromStdString(*session.token));

    // Failing to end the session must not undo an approval already granted.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("device/staff-session"));
    EXPECT_EQ(
        awaitTask(auth.approve(member(till::managerId), managerPin, &device, "sales.void")).userId,
        till::managerId);
}

} // namespace
} // namespace pos::test
