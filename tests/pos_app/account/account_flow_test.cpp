// The account sign-in through the app's providers, against the fake server's account
// endpoints on loopback: pairing, the steps between, and where each account ends up.
#include "pos_app/api/api_exception.h"
#include "pos_app/device/pulled_row.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/api_providers.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/router_provider.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/fake_accounts.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::AccountStep;
using app::DeviceKeys;

// Runs the account flow with the app's own providers against fake account endpoints, with two
// providers replaced: the server address and the staff sign-in, which is only recorded. A sign-in
// returns a step that says what is still needed; the test passes that step to the next call until
// it reaches a signed-in state. The outcome is then read from what the flow leaves behind: stored
// device values, the device token, the manager session, the recorded staff sign-ins and the
// router's location.
struct StaffSignIn {
    std::string token;
    app::ManagerUser user;
    std::string home;
};

// The providers are replaced in the constructor, before a test first reads the flow, so the flow
// is built with the replacements.
class AccountFlowTest : public StateTest {
protected:
    AccountFlowTest()
    {
        providers.overrideWith(app::apiBaseUrlProvider,
                               app::Provider<QUrl>([this](app::Ref) { return server.address(); }));
        providers.overrideWith(
            app::staffAccountSignInProvider,
            app::Provider<app::StaffAccountSignIn>([this](app::Ref) -> app::StaffAccountSignIn {
                return [this](std::string token, app::ManagerUser user,
                              std::string home) -> QCoro::Task<> {
                    // Recorded before the refusal is thrown, so a refused attempt is in the list
                    // as well.
                    staffSignIns.push_back({std::move(token), std::move(user), std::move(home)});
                    if (staffRefused)
                        throw app::ApiException(app::ApiErrorKind::network, "POST",
                                                "device/staff-sessions/account");
                    // This also makes the lambda a coroutine, which its task return type relies
                    // on, as nothing in it is awaited.
                    co_return;
                };
            }));
    }

    const app::AccountFlow& flow() { return *providers.read(app::accountFlowProvider); }
    // Puts the email first and fixes the password to "secret-1", so accounts that should get in
    // must be added with that password. The flow itself takes business, code, email and password
    // in that order.
    AccountStep signIn(std::string email, std::optional<std::string> business = std::nullopt,
                       std::string code = "")
    {
        return awaitTask(
            flow().signIn(std::move(business), std::move(code), std::move(email), "secret-1"));
    }
    const std::optional<app::ManagerSession>& managerSession()
    {
        return providers.read(app::managerSessionProvider);
    }
    std::optional<std::string> noTillReason() { return providers.read(app::noTillReasonProvider); }
    bool tillRequested() { return providers.read(app::tillRequestedProvider); }
    QString location() { return providers.read(app::routerProvider)->location(); }
    // Needs an earlier request to that path, as it takes the last one recorded.
    Json lastBodyTo(const QString& path) { return server.requestsTo(path).back().jsonBody(); }

    // The order of these two members matters: the accounts are built on the back office, and
    // members are constructed in the order of their declaration.
    FakeBackOffice backOffice{server};
    FakeAccounts accounts{server, backOffice};
    std::vector<StaffSignIn> staffSignIns;
    bool staffRefused = false;
};

TEST_F(AccountFlowTest, AnOwnerEnrolsAnswersQuestionsChangesThePasswordAndReachesTheDashboard)
{
    FakeAccount& owner =
        accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "owner");
    // Each of these three settings adds one step, so the sign-in passes through two-factor setup,
    // security questions and password change before it is complete.
    owner.enrolled = false;
    owner.questionsSet = false;
    owner.passwordChangeRequired = true;

    AccountStep step = signIn(" ann@corner.test ");
    ASSERT_TRUE(std::holds_alternative<app::TwoFactorSetupNeeded>(step));
    // Copied out of the step because step is assigned again below, while the setup is used for
    // starting, for the refused code and for the accepted one.
    const auto setup = std::get<app::TwoFactorSetupNeeded>(step);
    EXPECT_EQ(deviceJson(DeviceKeys::managerSignIn),
              (Json{{"business", "corner"}, {"email", "ann@corner.test"}}));
    EXPECT_EQ(awaitTask(tokens.read()), business().deviceToken); // paired at once
    EXPECT_EQ(deviceText(DeviceKeys::serverUrl), server.address().toString().toStdString());

    const app::TwoFactorEnrolment enrolment = awaitTask(flow().startTwoFactor(setup));
    EXPECT_EQ(enrolment.key, "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(enrolment.recoveryCodes, accounts.recoveryCodes);
    // A wrong code is refused without using up the setup, so the same one succeeds on the next
    // line.
    EXPECT_THROW(awaitTask(flow().confirmTwoFactor(setup, "000000")), app::ApiException);
    step = awaitTask(flow().confirmTwoFactor(setup, " 123456 "));
    // The device was paired at the first answer, so this later request already carries the stored
    // device token.
    EXPECT_EQ(lastBodyTo(QStringLiteral("app/two-factor/confirm"))["device_token"],
              business().deviceToken);
    ASSERT_TRUE(std::holds_alternative<app::SecurityQuestionsNeeded>(step));
    const auto questions = std::get<app::SecurityQuestionsNeeded>(step);

    const auto offered = awaitTask(flow().securityQuestions(questions));
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0].first, "pet");
    step = awaitTask(
        flow().saveSecurityQuestions(questions, "secret-1", "pet", " Rex ", "street", "Elm"));
    ASSERT_TRUE(std::holds_alternative<app::PasswordChangeNeeded>(step));
    EXPECT_FALSE(managerSession()); // nothing opened before the last step
    EXPECT_TRUE(staffSignIns.empty());

    step = awaitTask(flow().changeRequiredPassword(std::get<app::PasswordChangeNeeded>(step),
                                                   "secret-1", "secret-22"));
    ASSERT_TRUE(std::holds_alternative<app::AccountSignedIn>(step));
    const auto& signedIn = std::get<app::AccountSignedIn>(step);
    EXPECT_EQ(stage(), app::DeviceStage::ready);
    // Staff sign-in happens once, at the very end, and uses the same account token as the manager
    // session checked below.
    ASSERT_EQ(staffSignIns.size(), 1u);
    EXPECT_EQ(staffSignIns[0].token, *signedIn.token);
    EXPECT_EQ(staffSignIns[0].home, "owner");
    ASSERT_TRUE(managerSession());
    EXPECT_EQ(managerSession()->token, *signedIn.token);
    EXPECT_EQ(managerSession()->business, "corner");
    EXPECT_FALSE(tillRequested());
    EXPECT_FALSE(noTillReason());
    EXPECT_EQ(location(), "/dashboard");
    // The first manager entry is the account added at the start; its new password shows that the
    // change reached the server.
    EXPECT_EQ(backOffice.managers[0].password, "secret-22");
}

// The home "pos" decides the outcome: the till is requested and the route is the selling screen,
// and although the account signed in, no manager session is opened for it.
TEST_F(AccountFlowTest, ACashierAccountEndsAtTheTillWithoutABackOfficeSession)
{
    accounts.addAccount("corner", "Corner Pharmacy", "cy@corner.test", "secret-1", "pos");
    const AccountStep step = signIn("cy@corner.test");
    ASSERT_TRUE(std::holds_alternative<app::AccountSignedIn>(step));
    EXPECT_EQ(location(), "/sell");
    EXPECT_TRUE(tillRequested());
    EXPECT_FALSE(managerSession());
    ASSERT_EQ(staffSignIns.size(), 1u);
    EXPECT_EQ(staffSignIns[0].home, "pos");
}

TEST_F(AccountFlowTest, AnAddressShownInSeveralBusinessesIsAskedToChoose)
{
    // The same email and password exist in two businesses, so the server cannot tell which account
    // is meant without a business.
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "manager");
    accounts.addAccount("harbour", "Harbour Shop", "ann@corner.test", "secret-1", "manager");
    try {
        signIn("ann@corner.test");
        FAIL() << "no choice asked for";
    } catch (const app::ChooseBusiness& choose) {
        EXPECT_EQ(choose.businesses(),
                  (std::vector<app::BusinessChoice>{{"corner", "Corner Pharmacy"},
                                                    {"harbour", "Harbour Shop"}}));
    }
    EXPECT_FALSE(deviceJson(DeviceKeys::managerSignIn)); // nothing kept from the question

    // Naming the second business shows that the choice is honoured and the first match is not
    // simply taken.
    const AccountStep step = signIn("ann@corner.test", "harbour");
    ASSERT_TRUE(std::holds_alternative<app::AccountSignedIn>(step));
    EXPECT_EQ(lastBodyTo(QStringLiteral("app/sign-in"))["business"], "harbour");
    EXPECT_EQ(managerSession()->business, "harbour");
    EXPECT_EQ(location(), "/dashboard");
}

TEST_F(AccountFlowTest, WithoutADeviceTokenTheDeviceKeepsOnlyTheAddressAndOpensTheBackOffice)
{
    for (const auto answer : {FakeDeviceAnswer::none, FakeDeviceAnswer::recordOnly}) {
        // Neither answer contains a device token: one has nothing about a device and the other
        // only its record. Both must leave the device unpaired.
        accounts.device = answer;
        // The answer's number goes into the email because both passes share one server, so the
        // second pass needs an address of its own.
        accounts.addAccount("corner", "Corner Pharmacy",
                            "cy" + std::to_string(int(answer)) + "@corner.test", "secret-1", "pos");
        const AccountStep step = signIn("cy" + std::to_string(int(answer)) + "@corner.test");
        EXPECT_TRUE(std::holds_alternative<app::SignedInWithoutTill>(step));
        // Though the account's home is the till, it gets a manager session here, with a reason
        // that explains the missing till.
        EXPECT_EQ(noTillReason(), "role");
        EXPECT_TRUE(managerSession());
        EXPECT_EQ(deviceText(DeviceKeys::serverUrl), server.address().toString().toStdString());
        EXPECT_FALSE(awaitTask(tokens.read()));
        EXPECT_FALSE(deviceJson(DeviceKeys::device));
        EXPECT_TRUE(staffSignIns.empty());
        EXPECT_EQ(location(), "/sell"); // not moved
    }
}

TEST_F(AccountFlowTest, SignInSendsTheStoredDeviceTokenAndRegistrationNever)
{
    accounts.addAccount("corner", "Corner Pharmacy", "cy@corner.test", "secret-1", "pos");
    signIn("cy@corner.test");
    // On the first sign-in nothing is stored yet, so the key is left out; pairing then stores the
    // token that the second sign-in sends.
    EXPECT_FALSE(lastBodyTo(QStringLiteral("app/sign-in")).contains("device_token"));
    signIn("cy@corner.test");
    EXPECT_EQ(lastBodyTo(QStringLiteral("app/sign-in"))["device_token"], business().deviceToken);

    // The device is paired by now, so a token is there to send, and registration still leaves it
    // out. The phone of one blank is dropped too.
    awaitTask(flow().registerAccount(
        {"Bo", "Harbour Shop", "Quay", "bo@harbour.test", "long-secret", " "}));
    const Json body = lastBodyTo(QStringLiteral("app/register"));
    EXPECT_FALSE(body.contains("device_token"));
    EXPECT_FALSE(body.contains("phone"));
    EXPECT_EQ(body["device"]["platform"], "linux");
}

TEST_F(AccountFlowTest, AnAnswerWithNeitherTokenFailsAfterRememberingTheSignIn)
{
    // User and business are well formed, but there is neither an account token nor a device token,
    // so the flow has nothing to go on with. The address and business are stored before that is
    // noticed.
    server.on("POST", QStringLiteral("app/sign-in"), [](const RecordedRequest&) {
        return FakeAnswer::json(
            200,
            {{"data",
              {{"user", {{"id", "u1"}, {"name", "Ann"}, {"email", "ann@corner.test"}}},
               {"business", {{"code", "corner"}, {"name", "Corner"}}}}}});
    });
    EXPECT_THROW(signIn("ann@corner.test"), core::FormatError);
    EXPECT_EQ(deviceJson(DeviceKeys::managerSignIn),
              (Json{{"business", "corner"}, {"email", "ann@corner.test"}}));
    EXPECT_FALSE(managerSession());

    // A malformed answer stores nothing at all.
    awaitTask(app::DeviceValueAccess::removeValue(db(), std::string(DeviceKeys::managerSignIn)));
    // This answer has a token but no user or business, so reading it fails before anything is
    // stored. The value left by the first half was removed above, or the last check would find it.
    server.on("POST", QStringLiteral("app/sign-in"), [](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", {{"token", "t"}}}});
    });
    EXPECT_THROW(signIn("ann@corner.test"), app::BadRow);
    EXPECT_FALSE(deviceJson(DeviceKeys::managerSignIn));
}

TEST_F(AccountFlowTest, ADeviceWithoutARegisterStaysUnassignedAndStillSignsTheStaffIn)
{
    // Set before the sign-in, because the device's stage is settled during it. The missing
    // register changes the stage, not the staff sign-in.
    business().deviceAssigned = false;
    accounts.addAccount("corner", "Corner Pharmacy", "cy@corner.test", "secret-1", "pos");
    const AccountStep step = signIn("cy@corner.test");
    ASSERT_TRUE(std::holds_alternative<app::AccountSignedIn>(step));
    EXPECT_EQ(stage(), app::DeviceStage::unassigned);
    EXPECT_EQ(staffSignIns.size(), 1u);
    EXPECT_EQ(location(), "/sell");
}

TEST_F(AccountFlowTest, AFailedStaffSignInKeepsWhatWasDoneBeforeIt)
{
    accounts.addAccount("corner", "Corner Pharmacy", "mo@corner.test", "secret-1", "manager");
    // The staff sign-in now throws a network error, and the checks below fix the order around it:
    // device token, stage and manager session come before it, the till request and the change of
    // route after it. A manager who got through would be at the dashboard.
    staffRefused = true;
    EXPECT_THROW(signIn("mo@corner.test"), app::ApiException);
    EXPECT_EQ(awaitTask(tokens.read()), business().deviceToken);
    EXPECT_EQ(stage(), app::DeviceStage::ready);
    EXPECT_TRUE(managerSession());
    EXPECT_FALSE(tillRequested());
    EXPECT_EQ(location(), "/sell"); // the router was never told
}

TEST_F(AccountFlowTest, RefusalsReachTheScreensAsTheServerSentThem)
{
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "owner");
    backOffice.managers[0].twoFactorCode = "654321";
    // Reduces a refusal to its kind and the first field it names, with an empty text when it names
    // none. A call that does not fail returns "no failure", which equals none of the expected
    // pairs, so a missing refusal is noticed.
    const auto kindAndField = [&](std::function<void()> call) {
        try {
            call();
        } catch (const app::ApiException& error) {
            const auto fields = error.fieldErrors();
            return std::pair(error.kind(), fields.empty() ? std::string() : fields.begin()->first);
        }
        return std::pair(app::ApiErrorKind::network, std::string("no failure"));
    };
    EXPECT_EQ(kindAndField([&] { signIn("ann@corner.test"); }),
              std::pair(app::ApiErrorKind::rejected, std::string("code")));
    // A code of blanks is treated as no code: the key is left out of the request, and the server
    // answers as it did to the sign-in without one.
    EXPECT_EQ(kindAndField([&] { signIn("ann@corner.test", std::nullopt, "  "); }),
              std::pair(app::ApiErrorKind::rejected, std::string("code")));
    EXPECT_FALSE(lastBodyTo(QStringLiteral("app/sign-in")).contains("code"));
    EXPECT_TRUE(std::holds_alternative<app::AccountSignedIn>(
        signIn("ann@corner.test", std::nullopt, " 654321 ")));

    // The unknown address is still refused as wrong, and the next attempt meets the limit. That
    // attempt has no code either, yet the answer is the limit and not the missing code.
    accounts.failedSignInsAllowed = 1;
    EXPECT_EQ(kindAndField([&] { signIn("nobody@corner.test"); }),
              std::pair(app::ApiErrorKind::rejected, std::string("email")));
    EXPECT_EQ(kindAndField([&] { signIn("ann@corner.test"); }),
              std::pair(app::ApiErrorKind::rateLimited, std::string()));

    // With sign-up closed the server answers registration as not found and names no field.
    accounts.signUpOpen = false;
    EXPECT_EQ(kindAndField([&] {
                  awaitTask(flow().registerAccount(
                      {"Bo", "Harbour", "Quay", "bo@harbour.test", "long-secret", ""}));
              }),
              std::pair(app::ApiErrorKind::notFound, std::string()));
}

TEST_F(AccountFlowTest, RecoveryTakesTheAnswersAndSetsANewPassword)
{
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "owner");
    accounts.addAccount("harbour", "Harbour Shop", "ann@corner.test", "secret-1", "owner");
    // The address belongs to two businesses, so a recovery that names none is refused.
    EXPECT_THROW(awaitTask(flow().startRecovery(std::nullopt, "rc-1111", "ann@corner.test")),
                 app::ApiException); // which business?
    const app::RecoveryStarted started =
        awaitTask(flow().startRecovery(" Harbour ", " rc-1111 ", " ann@corner.test "));
    EXPECT_EQ(lastBodyTo(QStringLiteral("app/recover")),
              (Json{{"email", "ann@corner.test"}, {"code", "rc-1111"}, {"business", "harbour"}}));
    EXPECT_EQ(started.questions,
              (std::vector<std::string>{"Name of your first pet?", "Street you grew up on?"}));
    // One wrong answer, "Oak" for "Elm", refuses the whole reset but leaves the recovery token
    // usable, as the next call succeeds with it.
    EXPECT_THROW(
        awaitTask(flow().finishRecovery({"Rex", "Oak"}, "new-secret", started.recoveryToken)),
        app::ApiException);
    awaitTask(flow().finishRecovery({" Rex ", "Elm"}, "new-secret", started.recoveryToken));
    // The second entry is the Harbour account, the one the recovery named.
    EXPECT_EQ(backOffice.managers[1].password, "new-secret");
    EXPECT_FALSE(managerSession()); // a recovery signs nobody in
}

} // namespace
} // namespace pos::test
