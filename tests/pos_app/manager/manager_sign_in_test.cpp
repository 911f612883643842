// Manager sign-in and sign-out on a real database file against the fake server on loopback.
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/manager/manager_sign_in.h"
#include "pos_app/manager/utf16_cut.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "tests/support/api_test_helpers.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_back_office.h"
#include "tests/support/fake_clocks.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>

namespace pos::test {
namespace {

using app::DeviceKeys;
using app::DeviceValueAccess;
using app::ManagerCredentials;
using app::ManagerSignIn;
using test::awaitTask;

// Runs manager sign-in, the remembered sign-in and sign-out against a database and a fake server,
// checking both what was sent and what was stored. The constructor adds one manager and writes the
// server's address into the device values, which is where the sign-in code finds it. Tests then
// call signIn or failureOf, inspect the last token request through lastBody, and read the stored
// values back. Tests that need another device name, address or remembered value overwrite the
// device value first.
class ManagerSignInTest : public DatabaseTest {
protected:
    ManagerSignInTest()
    {
        backOffice.addManager("ann@corner.test", "secret-1");
        // Without this value a sign-in stops before sending anything, as the test without a server
        // address relies on.
        setValue(DeviceKeys::serverUrl, server.address().toString().toStdString());
    }

    void setValue(std::string_view key, std::string text)
    {
        awaitTask(DeviceValueAccess::setValue(db(), std::string(key), std::move(text)));
    }

    // awaitTask blocks until the task ends and lets its exception through, which failureOf depends
    // on.
    app::ManagerSession signIn(ManagerCredentials credentials)
    {
        return awaitTask(ManagerSignIn::signIn(db(), http, std::move(credentials)));
    }

    // Returns a copy of the caught error so a test can question it further. An exception of
    // another type is not caught here and fails the test, so naming the type is already a check.
    template <class Error>
    Error failureOf(ManagerCredentials credentials)
    {
        try {
            signIn(std::move(credentials));
        } catch (const Error& error) {
            return error;
        }
        // Reached only when the sign-in succeeded. It stands outside the try block, so it cannot
        // be mistaken for the expected error.
        throw std::logic_error("no such failure");
    }

    // Needs at least one earlier request to auth/token, since back() on an empty list is
    // undefined.
    Json lastBody() const
    {
        return server.requestsTo(QStringLiteral("auth/token")).back().jsonBody();
    }

    FakeBusinessServer server;
    // Built from server, so it must stay declared after it: members are constructed in the order
    // of declaration.
    FakeBackOffice backOffice{server};
    QNetworkAccessManager http;
};

TEST_F(ManagerSignInTest, SignsInAndRemembersTheTrimmedBusinessAndEmail)
{
    const auto session = signIn({" corner ", std::nullopt, " ann@corner.test ", "secret-1"});
    EXPECT_EQ(session.business, "corner");
    EXPECT_EQ(session.user.id, "user-1");
    EXPECT_TRUE(backOffice.tokens.contains(session.token));
    // The comparison is of the whole object, so it also shows that neither the password nor the
    // token is kept in this value.
    EXPECT_EQ(storedJson(DeviceKeys::managerSignIn),
              (Json{{"business", "corner"}, {"email", "ann@corner.test"}}));
    // The credentials travel in the body, and there is no token yet to put in a header.
    EXPECT_FALSE(server.requestsTo(QStringLiteral("auth/token")).back().header("Authorization"));
    EXPECT_EQ(lastBody()["device_name"], "Rovalen+ POS: till");

    awaitTask(ManagerSignIn::forgetLastSignIn(db()));
    EXPECT_FALSE(awaitTask(ManagerSignIn::lastSignIn(db())));
}

TEST_F(ManagerSignInTest, ARememberedSignInOfAnotherShapeFillsNothingItCannotUse)
{
    // 1 << 20 gives 1,048,576 characters, to show that a very long stored name is returned whole.
    const std::string longName(1 << 20, 'x');
    struct Case {
        std::string stored;
        bool remembered;
        QString business;
        QString email;
    } const cases[] = {
        {R"({"business": "corner", "email": "ann@corner.test"})", true, QStringLiteral("corner"),
         QStringLiteral("ann@corner.test")},
        {R"({"business": 7, "email": null})", true, QString(), QString()},
        {R"({"email": ["ann"]})", true, QString(), QString()},
        {"{\"business\": \"" + longName + "\"}", true, QString::fromStdString(longName), QString()},
        {"null", false, {}, {}},
        {R"("corner")", false, {}, {}},
        {"[1, 2]", false, {}, {}},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that the megabyte-long case does not flood the failure output.
        SCOPED_TRACE(c.stored.substr(0, 60));
        setValue(DeviceKeys::managerSignIn, c.stored);
        const auto last = awaitTask(ManagerSignIn::lastSignIn(db()));
        // Both directions matter: a value that should be ignored must give no result at all, not
        // one with empty fields.
        ASSERT_EQ(last.has_value(), c.remembered);
        if (last) {
            EXPECT_EQ(last->business, c.business);
            EXPECT_EQ(last->email, c.email);
        }
    }
}

TEST_F(ManagerSignInTest, RefusalsAreToldApart)
{
    // Index 0 is the manager added by the constructor, who needs a second factor from here on.
    backOffice.managers[0].twoFactorCode = "424242";
    // A code of only spaces counts as not given, so the error reports none and the request body
    // has no code key.
    EXPECT_FALSE(failureOf<app::TwoFactorCodeNeeded>(
                     {"corner", std::string("   "), "ann@corner.test", "secret-1"})
                     .codeWasGiven());
    EXPECT_FALSE(lastBody().contains("code"));
    // A wrong code raises the same error type, and codeWasGiven is what tells "enter a code" from
    // "that code was wrong".
    EXPECT_TRUE(failureOf<app::TwoFactorCodeNeeded>(
                    {"corner", std::string("000000"), "ann@corner.test", "secret-1"})
                    .codeWasGiven());
    failureOf<app::WrongCredentials>({"corner", std::nullopt, "ann@corner.test", "wrong"});

    // A body naming both fields asks for the code; one naming only the password is passed on.
    server.fault(FakeAnswer::json(422, {{"errors", {{"email", {"x"}}, {"code", {"y"}}}}}),
                 QStringLiteral("auth/token"), 1);
    failureOf<app::TwoFactorCodeNeeded>({"corner", std::nullopt, "ann@corner.test", "secret-1"});
    server.fault(FakeAnswer::json(422, {{"errors", {{"password", {"short"}}}}}),
                 QStringLiteral("auth/token"), 1);
    EXPECT_EQ(failureOf<app::ApiException>({"corner", std::nullopt, "ann@corner.test", "s"}).kind(),
              app::ApiErrorKind::rejected);
    // None of the attempts above succeeded, so nothing may have been remembered.
    EXPECT_FALSE(storedText(DeviceKeys::managerSignIn));
}

TEST_F(ManagerSignInTest, DeviceNameComesFromTheDeviceValueCutTo100Units)
{
    setValue(DeviceKeys::device, R"({"id":"d","name":"Front till"})");
    signIn({"corner", std::nullopt, "ann@corner.test", "secret-1"});
    EXPECT_EQ(lastBody()["device_name"], "Rovalen+ POS: Front till");

    setValue(DeviceKeys::device, Json{{"name", std::string(150, 'x')}}.dump());
    signIn({"corner", std::nullopt, "ann@corner.test", "secret-1"});
    // The prefix takes 14 of the 100 units, which leaves room for 86 of the 150 letters.
    EXPECT_EQ(lastBody()["device_name"], "Rovalen+ POS: " + std::string(86, 'x'));

    // An object without a name falls back to "till", while a name that is a number is turned into
    // text.
    EXPECT_EQ(ManagerSignIn::deviceName(Json{{"id", "d"}}), QStringLiteral("Rovalen+ POS: till"));
    EXPECT_EQ(ManagerSignIn::deviceName(Json{{"name", 7}}), QStringLiteral("Rovalen+ POS: 7"));
}

TEST(Utf16Cut, NeverSplitsASurrogatePair)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // The text has 4 units, two letters and one pair. A cut at 3 would leave half the pair, so the
    // result stops at 2 units.
    EXPECT_EQ(app::cutToUtf16(QStringLiteral("ab") + emoji, 3), QStringLiteral("ab"));
    EXPECT_EQ(app::cutToUtf16(QStringLiteral("ab") + emoji, 4), QStringLiteral("ab") + emoji);
    EXPECT_EQ(app::cutToUtf16(QStringLiteral("abcd"), 2), QStringLiteral("ab"));
}

TEST_F(ManagerSignInTest, WithoutAServerAddressNothingIsSent)
{
    // Undoes what the constructor stored, leaving the till without an address.
    awaitTask(DeviceValueAccess::removeValue(db(), std::string(DeviceKeys::serverUrl)));
    try {
        signIn({"corner", std::nullopt, "ann@corner.test", "secret-1"});
        FAIL() << "signed in without a server";
    } catch (const core::StateError& error) {
        EXPECT_STREQ(error.what(), "This till is not registered with a server.");
    }
    awaitTask(ManagerSignIn::signOut(db(), http, "old")); // swallowed
    // Covers both calls above: neither the refused sign-in nor the sign-out reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ManagerSignInTest, SignOutSendsTheOldTokenAndSwallowsFailures)
{
    const auto session = signIn({"corner", std::nullopt, "ann@corner.test", "secret-1"});
    awaitTask(ManagerSignIn::signOut(db(), http, session.token));
    // The server itself has dropped the token, so the sign-out did more than forget it locally.
    EXPECT_FALSE(backOffice.tokens.contains(session.token));
    EXPECT_EQ(server.requestsTo(QStringLiteral("auth/token")).back().header("Authorization"),
              "Bearer " + QByteArray::fromStdString(session.token));

    // The connection is dropped for one request. awaitTask would pass an exception on, so merely
    // returning from the next line is the check.
    server.fault(FakeAnswer::drop(), QStringLiteral("auth/token"), 1);
    awaitTask(ManagerSignIn::signOut(db(), http, session.token));
    awaitTask(ManagerSignIn::signOut(db(), http, session.token)); // 401 now
}

} // namespace
} // namespace pos::test
