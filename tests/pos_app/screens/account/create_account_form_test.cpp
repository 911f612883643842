// The account creation form against the fake server: its checks on submit, the terms, what the
// registration sends, and the steps a new owner is led through afterwards.
#include "pos_app/screens/account/create_account_form.h"
#include "tests/pos_app/screens/account_fixture.h"

namespace pos::test {
namespace {

// The form is filled with values that pass, one thing is changed, and a submit shows which barrier
// stops it: the field checks first, then the terms, then the server's answer. When the
// registration succeeds, the answer decides whether the enrolment or the security questions take
// the form's place. When it fails, the form stays filled and can be sent again. The count of
// requests to the registration endpoint shows whether a submit got past the local checks.
class CreateAccountFormTest : public AccountScreenTest {
protected:
    // The phone is left empty and the terms unticked, so a submit straight after this stops at the
    // terms.
    void fillValid()
    {
        type("create-owner", "Bo Harbour");
        type("create-business", "Harbour Shop");
        type("create-store", "Quay");
        type("create-email", "bo@harbour.test");
        type("create-password", "long-secret");
        type("create-confirm", "long-secret");
    }
    void submit() { window.click("create-submit"); }
};

TEST_F(CreateAccountFormTest, EachFieldIsCheckedOnlyOnSubmitAndABadOneSendsNothing)
{
    struct Case {
        const char* key;
        QString value;
        std::optional<QString> message; // none: the field passes
    };
    // Names are measured after trimming: "  A  " is one character and fails, while "AB" and " Qy "
    // have two and pass. An email needs a dot after its "@", one "@" only and no space inside.
    // Nine characters are too few for a password and ten are enough, the inner space counting as
    // one.
    const Case cases[] = {
        {"create-business", "A", l.fieldRequired()},
        {"create-business", "  A  ", l.fieldRequired()},
        {"create-business", "AB", std::nullopt},
        {"create-store", "Q", l.fieldRequired()},
        {"create-store", " Qy ", std::nullopt},
        {"create-owner", "   ", l.fieldRequired()},
        {"create-email", " bo@harbour.test ", std::nullopt},
        {"create-email", "bo@harbour", l.emailInvalid()},
        {"create-email", "bo @harbour.test", l.emailInvalid()},
        {"create-email", "bo@har@bour.test", l.emailInvalid()},
        {"create-password", "123456789", l.passwordTooShort()},
        {"create-password", "12345 7890", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " '" + c.value.toStdString() + "'");
        // Each row gets a new window and form, so no error or text carries over. The swap at the
        // end of the row gives the fixture its own window back before this one is destroyed.
        ScreenWindow fresh({900, 1000});
        std::swap(window, fresh);
        show(new app::CreateAccountForm(providers));
        fillValid();
        type(c.key, c.value);
        // The confirmation follows the password, or a mismatch would stop the row whose password
        // is meant to pass before it reaches the terms.
        if (QString(c.key) == "create-password")
            type("create-confirm", c.value);
        EXPECT_EQ(fieldError(c.key), std::nullopt); // nothing while typing
        submit();
        EXPECT_EQ(fieldError(c.key), c.message);
        // Terms unticked: a form that passes its checks still stops before the request.
        EXPECT_EQ(window.text("create-error"),
                  c.message ? std::nullopt : std::optional(l.termsRequired()));
        std::swap(window, fresh);
    }
    EXPECT_EQ(requestsTo("app/register"), 0);
}

TEST_F(CreateAccountFormTest, AConfirmationWithATrailingSpaceDoesNotMatch)
{
    show(new app::CreateAccountForm(providers));
    fillValid();
    type("create-confirm", "long-secret ");
    // With the terms accepted, the mismatch is the only thing left that can hold the request back.
    tick("create-terms", true);
    submit();
    EXPECT_EQ(fieldError("create-confirm"), l.passwordsDoNotMatch());
    EXPECT_EQ(requestsTo("app/register"), 0);
}

TEST_F(CreateAccountFormTest, TheTermsComeFirstThenTheRegistrationLeadsToTheEnrolment)
{
    show(new app::CreateAccountForm(providers));
    fillValid();
    // A phone of spaces alone counts as none, and the request then leaves the key out altogether.
    type("create-phone", "   ");
    submit();
    EXPECT_EQ(window.text("create-error"), l.termsRequired());
    EXPECT_EQ(requestsTo("app/register"), 0);

    tick("create-terms", true);
    submit();
    EXPECT_EQ(window.text("create-error"), std::nullopt);
    auto* button = window.find<QPushButton>("create-submit");
    // Read before any events run, while the registration is still open: the button is off and its
    // text tells of the work going on.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), l.settingUpTill());

    ASSERT_TRUE(waitShown("two-factor-key"));
    const Json body = lastBodyTo("app/register");
    EXPECT_FALSE(body.contains("phone"));
    EXPECT_EQ(body["terms"], true);
    EXPECT_EQ(body["password"], "long-secret");
    EXPECT_FALSE(window.shown("create-submit"));
}

TEST_F(CreateAccountFormTest, ARegistrationAnsweredWithTheQuestionsShowsThem)
{
    // An owner whose registration skips the enrolment but still owes the questions.
    FakeAccount& owner =
        accounts.addAccount("harbour", "Harbour Shop", "bo@harbour.test", "long-secret", "owner");
    owner.questionsSet = false;
    // The answer describes the account added above, the only one and so at index 0, with a token
    // for its manager. It says the questions are not set and mentions no enrolment, and that is
    // what sends the form to the questions.
    server.on("POST", QStringLiteral("app/register"), [this](const RecordedRequest&) {
        const FakeManager& manager = backOffice.managers[accounts.accounts[0].manager];
        return FakeAnswer::json(200,
                                {{"data",
                                  {{"user", manager.user},
                                   {"home", "owner"},
                                   {"business", {{"code", "harbour"}, {"name", "Harbour Shop"}}},
                                   {"token", backOffice.issueToken(accounts.accounts[0].manager)},
                                   {"security_questions_set", false}}}});
    });
    show(new app::CreateAccountForm(providers));
    fillValid();
    tick("create-terms", true);
    submit();
    ASSERT_TRUE(waitShown("question-first"));
    EXPECT_FALSE(window.shown("create-submit"));
}

TEST_F(CreateAccountFormTest, AFailureKeepsTheFieldsAndReadsAsOneLine)
{
    struct Case {
        FakeAnswer answer;
        QString message;
    };
    // Each kind of failure has its own line: a missing endpoint, a refused password, too many
    // attempts and a dropped connection.
    const Case cases[] = {
        {FakeAnswer::error(404, "not_found"), l.accountSignUpClosed()},
        {refusal("password"), l.accountPasswordRejected()},
        {FakeAnswer::error(429, "too_many_attempts"), l.accountTooManyAttempts()},
        {FakeAnswer::drop(), l.apiErrorNetwork()},
    };
    show(new app::CreateAccountForm(providers));
    fillValid();
    tick("create-terms", true);
    for (const Case& c : cases) {
        // The fault of the row before is removed first, so that it cannot answer in place of this
        // one. The form itself is filled only once, so each later submit relies on the fields
        // having survived the failure before it.
        server.clearFaults();
        server.fault(c.answer, QStringLiteral("app/register"));
        submit();
        // The submit switches the button off, so its being on again means the failure has been
        // handled.
        ASSERT_TRUE(waitFor([&] { return window.enabled("create-submit"); }));
        EXPECT_EQ(window.text("create-error"), c.message);
        EXPECT_EQ(edit("create-email")->text(), "bo@harbour.test");
        EXPECT_EQ(window.find<QPushButton>("create-submit")->text(), l.createAccountButton());
    }
}

} // namespace
} // namespace pos::test
