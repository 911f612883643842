// The account sign-in form against the fake server: the remembered address, the second factor,
// the choice of business, forgetting the address, and coming back from a recovery.
#include "pos_app/data/device_values.h"
#include "pos_app/screens/account/account_sign_in_form.h"
#include "tests/pos_app/screens/account_fixture.h"

namespace pos::test {
namespace {

using app::DeviceKeys;

// Drives the account sign-in form as a user would, through named fields and buttons, and checks
// the texts, the focus, the stored address and the requests the fake server received. A stored
// address reaches the form through lastManagerSignInProvider, which keeps its value until it is
// invalidated, so tests that store a new one or want a fresh load invalidate it before building
// the form. Several tests swap in a new ScreenWindow so that one test can show more than one form.
class AccountSignInFormTest : public AccountScreenTest {
protected:
    void signIn(const QString& email, const QString& password)
    {
        type("sign-in-email", email);
        type("sign-in-password", password);
        window.click("sign-in-submit");
    }
    // An attempt is over when the submit button is gone, because the form moved on, or can be
    // pressed again, because an answer came back. Call it after the click, as an idle form also
    // counts as settled.
    bool settled()
    {
        return waitFor(
            [&] { return !window.shown("sign-in-submit") || window.enabled("sign-in-submit"); });
    }
    // Writes straight to the device's store, so it has to run before the provider first loads, or
    // be followed by an invalidate.
    void remember(const std::string& email)
    {
        awaitTask(app::DeviceValueAccess::setJson(db(), std::string(DeviceKeys::managerSignIn),
                                                  {{"business", "corner"}, {"email", email}}));
    }
};

TEST_F(AccountSignInFormTest, ARememberedAddressFillsOnlyAFieldNobodyTypedInto)
{
    remember("ann@corner.test");
    show(new app::AccountSignInForm(providers));
    ASSERT_TRUE(waitFor([&] { return edit("sign-in-email")->text() == "ann@corner.test"; }));
    // What is left to type is the password.
    EXPECT_EQ(window.window().focusWidget(), edit("sign-in-password"));

    ScreenWindow typed;
    // The swap leaves the first form alive in typed and gives the test an empty window for the
    // second.
    std::swap(window, typed);
    // Without this the value loaded for the first form would be there at once, and the typing
    // below could not come before it.
    providers.invalidate(app::lastManagerSignInProvider);
    window.hold(new app::AccountSignInForm(providers)); // the stored value is still on its way
    type("sign-in-email", "bo@");
    // Only after the load has ended could the stored address have overwritten "bo@", so an earlier
    // check would pass without proving anything.
    ASSERT_TRUE(
        waitFor([&] { return !providers.read(app::lastManagerSignInProvider).isLoading(); }));
    EXPECT_EQ(edit("sign-in-email")->text(), "bo@");
}

TEST_F(AccountSignInFormTest, ARememberedAddressThatIsEmptyOrNoTextLeavesTheFocusAlone)
{
    // An empty text, a number and null: values that the stored JSON can hold but that are no
    // address.
    for (const Json& email : {Json(""), Json(7), Json()}) {
        SCOPED_TRACE(email.dump());
        awaitTask(app::DeviceValueAccess::setJson(db(), std::string(DeviceKeys::managerSignIn),
                                                  {{"business", "corner"}, {"email", email}}));
        providers.invalidate(app::lastManagerSignInProvider);
        ScreenWindow fresh;
        std::swap(window, fresh);
        show(new app::AccountSignInForm(providers));
        ASSERT_TRUE(
            waitFor([&] { return !providers.read(app::lastManagerSignInProvider).isLoading(); }));
        // The provider has finished, but the form may still have events waiting. Running them
        // gives a wrong fill or focus change the chance to show.
        QCoreApplication::processEvents();
        // Nothing was filled in, so the e-mail is still to type: the password field is not next.
        EXPECT_EQ(edit("sign-in-email")->text(), QString());
        EXPECT_NE(window.window().focusWidget(), edit("sign-in-password"));
    }
}

TEST_F(AccountSignInFormTest, TheServerAsksForTheCodeThenCallsAWrongOneInvalid)
{
    FakeAccount& owner =
        accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "owner");
    // With a code set, the fake server wants the second factor. The form learns this only from the
    // answer, which is why the code field is hidden until then.
    accounts.managerOf(owner).twoFactorCode = "123456";
    show(new app::AccountSignInForm(providers));
    EXPECT_FALSE(window.shown("sign-in-code"));

    signIn("ann@corner.test", "secret-1");
    ASSERT_TRUE(settled());
    EXPECT_EQ(window.text("sign-in-error"), l.managerCodeNeeded());
    EXPECT_TRUE(window.shown("sign-in-code"));
    EXPECT_EQ(QApplication::focusWidget(), edit("sign-in-code"));

    type("sign-in-code", "000000");
    window.click("sign-in-submit");
    ASSERT_TRUE(settled());
    EXPECT_EQ(window.text("sign-in-error"), l.managerCodeInvalid());
    // The code travels as text; as a number, 000000 would shrink to 0.
    EXPECT_EQ(lastBodyTo("app/sign-in")["code"], "000000");
}

TEST_F(AccountSignInFormTest, AnAddressOfTwoBusinessesChoosesOneAndSignsInAgainWithIt)
{
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "manager");
    // The same address and password fit both businesses, so the server cannot choose and the form
    // has to ask.
    accounts.addAccount("harbour", "Harbour Shop", "ann@corner.test", "secret-1", "manager");
    show(new app::AccountSignInForm(providers));
    signIn("ann@corner.test", "secret-1");
    ASSERT_TRUE(waitShown("choose-business"));
    EXPECT_EQ(window.find<QPushButton>("choose-business-corner")->text(), "Corner Pharmacy");
    EXPECT_EQ(window.find<QPushButton>("choose-business-harbour")->text(), "Harbour Shop");

    window.click("choose-business-harbour");
    // To the end of the sign-in: the till activated and the manager its staff member.
    ASSERT_TRUE(waitFor([&] { return managerSession() && staffSession(); }));
    // The latest request is the one sent by the choice. It repeats the address and password from
    // the form and adds the business, so nothing is typed twice.
    const Json body = lastBodyTo("app/sign-in");
    EXPECT_EQ(body["business"], "harbour");
    EXPECT_EQ(body["email"], "ann@corner.test");
    EXPECT_EQ(body["password"], "secret-1");
    EXPECT_EQ(managerSession()->business, "harbour");
}

TEST_F(AccountSignInFormTest, WithoutRememberTheStoredAddressGoesAfterASuccessAndAFailure)
{
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "manager");
    // The fake server and its request count live through both passes, which is why the second one
    // waits for a count of 2.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failure" : "success");
        ScreenWindow fresh({900, 1000});
        std::swap(window, fresh);
        if (fails) {
            // An answer the flow stores the address from and then cannot use.
            server.fault(
                FakeAnswer::json(200,
                                 {{"data",
                                   {{"user", {{"id", "u1"}, {"name", "Ann"}}},
                                    {"business", {{"code", "corner"}, {"name", "Corner"}}}}}}),
                QStringLiteral("app/sign-in"), 1);
        }
        show(new app::AccountSignInForm(providers));
        // Has to be unticked before signing in, since the sign-in is what acts on it.
        tick("sign-in-remember", false);
        signIn("ann@corner.test", "secret-1");
        // The count is checked along with the button: the button alone could look ready before the
        // request had gone out.
        ASSERT_TRUE(waitFor([&] {
            return requestsTo("app/sign-in") == (fails ? 2 : 1) &&
                (!window.shown("sign-in-submit") || window.enabled("sign-in-submit"));
        }));
        // The whole entry must be gone, not just its address emptied. The failing pass matters
        // because the address had already been stored when the flow broke off.
        EXPECT_EQ(deviceJson(DeviceKeys::managerSignIn), std::nullopt);
        if (fails) {
            EXPECT_EQ(window.text("sign-in-error"), l.unexpectedError());
        }
        // Puts the fixture's own window back, so this pass's form is destroyed with fresh at the
        // end of the loop body.
        std::swap(window, fresh);
    }
}

TEST_F(AccountSignInFormTest, AfterARecoveryTheSecretsAreGoneAndTheNoticeSaysSo)
{
    FakeAccount& owner =
        accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "owner");
    owner.answers = {{"pet", "Rex"}, {"street", "Elm"}};
    accounts.managerOf(owner).twoFactorCode = "123456";
    show(new app::AccountSignInForm(providers));
    // The failed try leaves a password in the form for the recovery to clear. The spaces around
    // the address must not be carried over to the recovery's e-mail field.
    signIn(" ann@corner.test ", "wrong-one");
    ASSERT_TRUE(settled());

    window.click("sign-in-forgot");
    ASSERT_TRUE(waitShown("recover-email"));
    EXPECT_EQ(edit("recover-email")->text(), "ann@corner.test");
    type("recover-code", "rc-1111");
    window.click("recover-continue");
    ASSERT_TRUE(waitShown("recover-answer-1"));
    type("recover-answer-0", "Rex");
    type("recover-answer-1", "Elm");
    type("recover-password", "a-new-secret");
    type("recover-confirm", "a-new-secret");
    window.click("recover-change");
    ASSERT_TRUE(waitShown("sign-in-notice"));
    EXPECT_EQ(window.text("sign-in-notice"), l.recoverDone());
    // The old password no longer works after the recovery, so neither it nor a code may stay in
    // the fields.
    EXPECT_EQ(edit("sign-in-password")->text(), "");
    EXPECT_EQ(edit("sign-in-code")->text(), "");
    EXPECT_FALSE(window.shown("sign-in-code"));
    EXPECT_EQ(accounts.managerOf(owner).password, "a-new-secret");

    // Going back without finishing a recovery must not bring back the notice of the earlier one.
    window.click("sign-in-forgot");
    window.click("recover-back");
    EXPECT_FALSE(window.shown("sign-in-notice"));
}

TEST_F(AccountSignInFormTest, SpacesAreAPasswordAndAnUnreachableServerReadsAsTheCommonText)
{
    show(new app::AccountSignInForm(providers));
    // Every try: the network layer tries a dropped connection once more by itself.
    server.fault(FakeAnswer::drop(), QStringLiteral("app/sign-in"));
    // Three spaces are not an empty password. The form sends them as they are, with no error on
    // the field.
    signIn("ann@corner.test", "   ");
    EXPECT_EQ(fieldError("sign-in-password"), std::nullopt);
    ASSERT_TRUE(settled());
    EXPECT_EQ(window.text("sign-in-error"), l.apiErrorNetwork());
    // A failed connection leaves the password as typed, untrimmed, so the user can simply try
    // again.
    EXPECT_EQ(edit("sign-in-password")->text(), "   ");
}

} // namespace
} // namespace pos::test
