// The steps between a sign-in and its end, each shown for a step the flow gave against the fake
// server: the two-factor enrolment, the recovery, the security questions and the password change.
#include "pos_app/screens/account/password_change.h"
#include "pos_app/screens/account/recover_account_view.h"
#include "pos_app/screens/account/security_questions_view.h"
#include "pos_app/screens/account/two_factor_setup_view.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/snack_bar.h"
#include "tests/pos_app/screens/account_fixture.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>

namespace pos::test {
namespace {

// The fake server's accounts are seeded with something still owed, and a real sign-in then yields
// the step that a view is built from, so the views work on what the server's answer produced. The
// recovery views are the exception: they start from an email and a callback, with no sign-in
// before them. Each view is held in the fixture's window and driven by object names, and the
// checks read its labels, its field errors and the requests the server recorded. An account's
// flags have to be set before its sign-in runs, since they decide where the flow stops.
class AccountStepsTest : public AccountScreenTest {
protected:
    // The step the flow stops at for `email` with the password "secret-1".
    template <class Step>
    Step stepOf(const std::string& email)
    {
        // The expectation only records a wrong step; std::get then throws on it, which ends the
        // test before a view is built from the wrong data.
        const app::AccountStep step = awaitTask(flow().signIn(std::nullopt, "", email, "secret-1"));
        EXPECT_TRUE(std::holds_alternative<Step>(step));
        return std::get<Step>(step);
    }
    FakeAccount& owner(const std::string& email = "ann@corner.test")
    {
        // The account comes back by reference, so a test that sets a flag on it changes what the
        // server answers at the next sign-in.
        return accounts.addAccount("corner", "Corner Pharmacy", email, "secret-1", "owner");
    }
    QString labelText(const QString& key) { return window.find<QLabel>(key)->text(); }
    QComboBox* pick(const QString& key) { return window.find<QComboBox>(key); }
};

TEST_F(AccountStepsTest, TheCopiedKeyLeavesTheClipboardAfterAMinute)
{
    owner().enrolled = false;
    // The sign-in runs while the view's arguments are evaluated, so the enrolment flag above must
    // already be off by then.
    show(new app::TwoFactorSetupView(providers,
                                     stepOf<app::TwoFactorSetupNeeded>("ann@corner.test")));
    ASSERT_TRUE(waitShown("two-factor-key"));
    EXPECT_EQ(labelText("two-factor-key"), "JBSWY3DPEHPK3PXP");
    EXPECT_EQ(labelText("two-factor-recovery-codes"), "rc-1111\nrc-2222");

    QClipboard* clipboard = QGuiApplication::clipboard();
    window.click("two-factor-copy");
    EXPECT_EQ(clipboard->text(), "JBSWY3DPEHPK3PXP");
    // Time moves only by hand here: after 59 seconds the key is still there, and one more second
    // makes the full 60 and empties the clipboard.
    timers.advance(std::chrono::seconds(59));
    EXPECT_EQ(clipboard->text(), "JBSWY3DPEHPK3PXP");
    timers.advance(std::chrono::seconds(1));
    EXPECT_EQ(clipboard->text(), "");

    // Something copied since stays.
    window.click("two-factor-copy");
    // The copy above started a new minute. When it runs out the clipboard holds the note and not
    // the key, so clearing depends on the content as well as on the time.
    clipboard->setText(QStringLiteral("a note"));
    timers.advance(std::chrono::seconds(60));
    EXPECT_EQ(clipboard->text(), "a note");
}

TEST_F(AccountStepsTest, NoRecoveryCodesShowNothingAndAnEmptyCodeIsSentAndRefused)
{
    accounts.recoveryCodes.clear();
    owner().enrolled = false;
    show(new app::TwoFactorSetupView(providers,
                                     stepOf<app::TwoFactorSetupNeeded>("ann@corner.test")));
    ASSERT_TRUE(waitShown("two-factor-key"));
    // The label must exist even with no codes to list, as labelText reads through the pointer that
    // find returns.
    EXPECT_EQ(labelText("two-factor-recovery-codes"), "");

    window.click("two-factor-confirm");
    // No events have run since the click, so this sees the button while the request is still open.
    // Its coming back on marks the answer as handled, and only then is there a body to read.
    EXPECT_FALSE(window.enabled("two-factor-confirm"));
    ASSERT_TRUE(waitFor([&] { return window.enabled("two-factor-confirm"); }));
    EXPECT_EQ(lastBodyTo("app/two-factor/confirm")["code"], "");
    EXPECT_EQ(window.text("two-factor-error"), l.managerCodeInvalid());
}

TEST_F(AccountStepsTest, ARecoveryAsksTheBusinessAndStartsAgainWhenItsStepHasEnded)
{
    // Two businesses share one email and password, so the email alone cannot tell which account is
    // meant.
    for (const char* code : {"corner", "harbour"}) {
        FakeAccount& account = accounts.addAccount(code, code, "ann@corner.test", "secret-1");
        // Three answers mean three fields, numbered from 0 to 2, which is what the checks on
        // recover-answer-2 and recover-answer-3 rest on.
        account.answers = {{"pet", "Rex"}, {"street", "Elm"}, {"teacher", "Ms Lee"}};
    }
    bool done = false;
    show(new app::RecoverAccountView(providers, "ann@corner.test", [&](bool) { done = true; }));
    EXPECT_EQ(edit("recover-email")->text(), "ann@corner.test");
    EXPECT_FALSE(window.shown("recover-business"));
    type("recover-code", " rc-1111 ");
    // This first attempt names no business. The view stays on the same page, brings up the
    // business field and says why it is needed.
    window.click("recover-continue");
    ASSERT_TRUE(waitShown("recover-business"));
    EXPECT_EQ(window.text("recover-error"), l.recoverBusinessNeeded());

    type("recover-business", " HarBour ");
    window.click("recover-continue");
    ASSERT_TRUE(waitShown("recover-answer-0"));
    // The typed " HarBour " goes out trimmed and in lower case.
    EXPECT_EQ(lastBodyTo("app/recover")["business"], "harbour");
    // Every question the server asked gets its field.
    EXPECT_TRUE(window.shown("recover-answer-2"));
    // An absent widget is expected here, not just a hidden one, so find is used and not shown.
    EXPECT_FALSE(window.find("recover-answer-3"));

    type("recover-answer-0", "  Rex ");
    type("recover-answer-1", "Elm");
    // Spaces alone count as no answer, so the change stops at this field. The other answers stay
    // as typed, and only this one is filled in again below.
    type("recover-answer-2", "   ");
    type("recover-password", "new-secret");
    type("recover-confirm", "new-secret");
    window.click("recover-change");
    EXPECT_EQ(fieldError("recover-answer-2"), l.fieldRequired());
    type("recover-answer-2", "Ms Lee");
    // The refusal names recovery_token, which is no field of the form, so the view returns to its
    // first page and does not mark an answer.
    server.fault(refusal("recovery_token"), QStringLiteral("app/recover/reset"), 1);
    window.click("recover-change");
    ASSERT_TRUE(waitShown("recover-code"));
    EXPECT_EQ(window.text("recover-error"), l.recoverStartAgain());
    EXPECT_EQ(edit("recover-email")->text(), "ann@corner.test");
    // The email is kept but the code is emptied, so starting again takes a code typed anew.
    EXPECT_EQ(edit("recover-code")->text(), "");
    // The answers go out trimmed and in the order of the questions: "  Rex " was sent as "Rex".
    EXPECT_EQ(lastBodyTo("app/recover/reset")["answers"], Json({"Rex", "Elm", "Ms Lee"}));
    EXPECT_FALSE(done);
}

TEST_F(AccountStepsTest, TheRecoveryChecksItsFieldsLooselyAndTheBackButtonSendsNothing)
{
    // The optional keeps three outcomes apart: empty while the callback has not run, false for
    // leaving without a change, true for a changed password.
    std::optional<bool> done;
    show(new app::RecoverAccountView(providers, "", [&](bool changed) { done = changed; }));
    type("recover-email", "ann@corner");
    type("recover-code", "   ");
    window.click("recover-continue");
    EXPECT_EQ(fieldError("recover-email"), std::nullopt); // an "@" is enough here
    EXPECT_EQ(fieldError("recover-code"), l.fieldRequired());
    window.click("recover-back");
    EXPECT_EQ(done, false);
    EXPECT_EQ(requestsTo("app/recover"), 0);
}

TEST_F(AccountStepsTest, TheQuestionsAreCheckedUnderTheSecondAnswer)
{
    owner().questionsSet = false;
    // The step is taken once, before any view exists; the view fetches the list of questions
    // itself when shown.
    const auto step = stepOf<app::SecurityQuestionsNeeded>("ann@corner.test");
    struct Case {
        int first;
        int second;
        QString firstAnswer;
        QString secondAnswer;
        std::optional<QString> firstMessage;
        std::optional<QString> secondMessage;
    };
    // The numbers are positions in the boxes, 0 being "pet" and 1 "street". "Rex" and "Elm" pass
    // while "ab" counts as missing, so an answer needs three characters. In the last row both
    // boxes hold the same question, yet the short answer is what gets reported.
    const Case cases[] = {
        {1, 1, "Rex", "Elm", std::nullopt, l.securityQuestionsDifferent()},
        {0, 1, "ab", "   ", l.fieldRequired(), l.fieldRequired()},
        {0, 0, "Rex", "ab", std::nullopt, l.fieldRequired()}, // the answer comes first
    };
    show(new app::SecurityQuestionsView(providers, step));
    ASSERT_TRUE(waitShown("question-first"));
    EXPECT_EQ(pick("question-first")->currentData(), "pet");
    EXPECT_EQ(pick("question-second")->currentData(), "street");
    EXPECT_EQ(pick("question-first")->count(), 3);
    for (const Case& c : cases) {
        pick("question-first")->setCurrentIndex(c.first);
        pick("question-second")->setCurrentIndex(c.second);
        type("answer-first", c.firstAnswer);
        type("answer-second", c.secondAnswer);
        // The password is filled in for every row, so only the questions and answers can stop the
        // save.
        type("questions-password", "secret-1");
        window.click("questions-save");
        EXPECT_EQ(fieldError("answer-first"), c.firstMessage);
        EXPECT_EQ(fieldError("answer-second"), c.secondMessage);
    }
    EXPECT_EQ(requestsTo("app/security-questions"), 1); // the list only

    pick("question-second")->setCurrentIndex(2);
    type("answer-first", "Rex");
    type("answer-second", "Ms Lee");
    // This password passes the form's own checks and is not the account's "secret-1", so the
    // refusal has to come from the server.
    type("questions-password", "secret-2");
    window.click("questions-save");
    ASSERT_TRUE(waitFor([&] { return window.enabled("questions-save"); }));
    EXPECT_EQ(window.text("questions-error"), l.currentPasswordWrong());
}

TEST_F(AccountStepsTest, OneQuestionOnlyIsRefusedAndNoQuestionsShowAnError)
{
    owner().questionsSet = false;
    const auto step = stepOf<app::SecurityQuestionsNeeded>("ann@corner.test");
    // The list is cut after the sign-in but before the view asks for it, so the view sees one
    // question.
    accounts.questions = {{"pet", "Name of your first pet?"}};
    show(new app::SecurityQuestionsView(providers, step));
    ASSERT_TRUE(waitShown("question-second"));
    // With no second question to preselect, both boxes fall on the same one, and the save is
    // refused however the answers read.
    EXPECT_EQ(pick("question-second")->currentData(), "pet");
    type("answer-first", "Rex");
    type("answer-second", "Rex");
    type("questions-password", "secret-1");
    window.click("questions-save");
    EXPECT_EQ(fieldError("answer-second"), l.securityQuestionsDifferent());

    accounts.questions = Json::object();
    ScreenWindow empty;
    // The second view gets a window of its own, so the lookups below cannot find the boxes of the
    // first.
    std::swap(window, empty);
    show(new app::SecurityQuestionsView(providers, step));
    ASSERT_TRUE(waitShown("questions-failed"));
    EXPECT_EQ(window.text("questions-failed"), l.unexpectedError());
    EXPECT_FALSE(window.find("question-first"));
}

TEST_F(AccountStepsTest, ARequiredChangeIsCheckedBeforeSendingThenContinuesTheSignIn)
{
    FakeAccount& cashier =
        accounts.addAccount("corner", "Corner Pharmacy", "cy@corner.test", "secret-1", "manager");
    cashier.passwordChangeRequired = true;
    show(new app::RequiredPasswordChangeView(providers,
                                             stepOf<app::PasswordChangeNeeded>("cy@corner.test")));
    EXPECT_TRUE(window.shown("password-change-required"));
    struct Case {
        QString current, next, confirm;
        std::optional<QString> nextMessage, confirmMessage;
    };
    // The first row breaks two rules, as "secret-1" has 8 characters and equals the current
    // password; the length is reported. The second is long enough at 13 but unchanged. In the
    // third the confirmation has a trailing space, which is not trimmed away. The rows compare
    // what was typed, so the current password need not be the account's.
    const Case cases[] = {
        {"secret-1", "secret-1", "secret-1", l.passwordTooShort(), std::nullopt},
        {"long-secret-1", "long-secret-1", "long-secret-1", l.passwordDifferent(), std::nullopt},
        {"long-secret-1", "long-secret-2", "long-secret-2 ", std::nullopt, l.passwordsDoNotMatch()},
    };
    for (const Case& c : cases) {
        type("password-current", c.current);
        type("password-new", c.next);
        type("password-confirm", c.confirm);
        window.click("password-save");
        EXPECT_EQ(fieldError("password-new"), c.nextMessage);
        EXPECT_EQ(fieldError("password-confirm"), c.confirmMessage);
    }
    EXPECT_EQ(requestsTo("app/password"), 0);

    // Letter case alone makes it another password.
    type("password-current", "secret-1");
    type("password-new", "SECRET-1-long");
    type("password-confirm", "SECRET-1-long");
    window.click("password-save");
    // The sign-in goes on to its end: the manager's session, the till's staff member, the
    // dashboard, and the till's first sync done.
    ASSERT_TRUE(waitFor([&] { return location() == "/dashboard" && !status().syncing; }));
    EXPECT_TRUE(managerSession());
    EXPECT_TRUE(staffSession());
    // The fake's stored password shows that the change reached the server, and not only that the
    // sign-in went on.
    EXPECT_EQ(accounts.managerOf(cashier).password, "SECRET-1-long");
}

TEST_F(AccountStepsTest, MyPasswordClosesOnSuccessAndStaysWithTheReasonOnFailure)
{
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "manager");
    awaitTask(flow().signIn(std::nullopt, "", "ann@corner.test", "secret-1"));
    ASSERT_TRUE(managerSession());
    // The plain widget is the page underneath: depth 2 means the password screen is open, and
    // depth 1 that it has closed itself.
    auto* stack = show(new app::PageStack(new QWidget));
    stack->push(new app::MyPasswordScreen(providers));
    QCoreApplication::processEvents();

    type("password-current", "not-it-at-all");
    type("password-new", "long-secret-9");
    type("password-confirm", "long-secret-9");
    window.click("password-save");
    ASSERT_TRUE(waitFor([&] { return window.enabled("password-save"); }));
    EXPECT_EQ(window.text("password-error"), l.currentPasswordWrong());
    EXPECT_EQ(stack->depth(), 2);

    // Only the current password is typed again, so the save can succeed only if the failure left
    // the two new password fields filled.
    type("password-current", "secret-1");
    window.click("password-save");
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    // The message is looked up on the window, since the screen that caused it has left the stack
    // by now.
    EXPECT_EQ(app::SnackBar::of(&window.window())->message(), l.passwordChanged());
}

} // namespace
} // namespace pos::test
