// The manager tools against the fake back office on loopback, as a manager uses them: the
// sign-in with its refusals and its two-factor step, the home and what it opens, the end of the
// session and the way back from the settings hub.
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/manager_sign_in.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "pos_app/screens/back_office/manager/manager_area_screen.h"
#include "pos_app/screens/back_office/manager/manager_sign_in_screen.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/screens/settings/settings_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/state/await_provider.h"
#include "pos_app/state/pos_services.h"
#include "pos_app/ui/page_stack.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"
#include "tests/support/await_task.h"

#include <QLineEdit>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTest>

namespace pos::test {
namespace {

// A stand-in for another module's screen, named by the module.
app::ScreenPartFactory standIn(const QString& module)
{
    // The name is captured by value because the factory is called long after this function has
    // returned.
    return [module](app::Providers&, QWidget* parent) {
        auto* page = new QWidget(parent);
        page->setObjectName(QStringLiteral("stand-in-") + module);
        return page;
    };
}

// Puts the manager area on a page stack, fills and sends its sign-in form, and reads back what the
// fake back office received. The tests count depth from the root: the hub is 1, the area 2 and a
// module opened from the home 3. Each visit sets the stack anew, and a test that wants a fresh
// form deletes the old one first.
class ManagerAreaTest : public KitTest {
protected:
    ManagerAreaTest()
    {
        pair(false);
        // The account at index 0, which single tests change before signing in: a two-factor code,
        // a role or a suspension.
        backOffice.addManager("bo@corner.test", "secret-1");
    }

    // The area as a page over a root, as the settings hub pushes it.
    void showArea()
    {
        // Something must lie under the area, so that the stack has a page to fall back to.
        auto* root = new QWidget;
        root->setObjectName(QStringLiteral("hub"));
        stack = show(new app::PageStack(root));
        stack->push(new app::ManagerAreaScreen(providers));
        QCoreApplication::processEvents();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        // processEvents alone may leave widgets waiting for deleteLater, so their deletion is sent
        // by hand. The pass before runs the handlers that ask for it, the pass after what the
        // deletions set off.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // Callers use the answer without a check, so the field must be on the form that is shown.
    QLineEdit* field(const char* key) { return window.find<QLineEdit>(QString::fromLatin1(key)); }
    void fill(const char* business, const char* email, const char* password)
    {
        field("manager-business")->setText(QString::fromUtf8(business));
        field("manager-email")->setText(QString::fromUtf8(email));
        field("manager-password")->setText(QString::fromUtf8(password));
    }
    void enterIn(const char* key)
    {
        // Sends the form from the keyboard, as Return in a field does, without the button.
        QTest::keyClick(field(key), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    std::optional<QString> error() { return window.text(QStringLiteral("manager-error")); }
    QList<RecordedRequest> signIns() const
    {
        QList<RecordedRequest> posted;
        // Signing in and signing out use the same path with different methods, so only the POSTs
        // count as sign-ins.
        for (const RecordedRequest& request : server.requestsTo(QStringLiteral("auth/token")))
            if (request.method == "POST")
                posted.append(request);
        return posted;
    }
    bool homeShown() { return window.shown(QStringLiteral("manager-home")); }
    bool formShown() { return window.shown(QStringLiteral("manager-sign-in")); }
    void signInWithForm()
    {
        fill("corner", "bo@corner.test", "secret-1");
        window.click(QStringLiteral("manager-sign-in-button"));
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(waitFor([this] { return homeShown(); }));
    }

    // A sign-in reads the database twice before its request goes out: once reads of ours on the
    // same database worker and a request of ours on the same network access have come back, a
    // sign-in started before them has reached the server.
    void letASecondSignInArrive()
    {
        // The same services the sign-in uses, so that the reads and the request below queue behind
        // its own.
        const auto services = awaitTask(app::awaitData(providers, app::posServicesProvider));
        // One read for each of the two a sign-in makes before it sends.
        for (int read = 0; read < 2; ++read)
            awaitTask(app::ManagerSignIn::lastSignIn(services->database()));
        // A path of its own, so this request is not counted among the sign-ins.
        QUrl sentinel = server.address();
        sentinel.setPath(sentinel.path() + QStringLiteral("/api/v1/sentinel"));
        QNetworkReply* reply = services->http().get(QNetworkRequest(sentinel));
        // Finished counts for an error answer as well: only its arrival matters, not what it says.
        processEventsUntil([reply] { return reply->isFinished(); });
        reply->deleteLater();
        QCoreApplication::processEvents();
    }

    // Set when a page is shown. After a test deletes it the pointer must not be used until the
    // next visit sets it.
    app::PageStack* stack = nullptr;
};

TEST_F(ManagerAreaTest, TheFormRefusesWhatItCannotSendAndTellsEachRefusal)
{
    struct Case {
        const char* name;
        const char* business;
        const char* email;
        const char* password;
        bool unreachable;
        // Sign-ins the server must have seen. A negative number asks for at least one, where the
        // exact count is not fixed.
        int requests;
        QString error;
        bool suspended = false; // the team lists the account as suspended
    };
    // Business and e-mail are refused when they hold only blanks, the password only when it is
    // empty: three blanks are sent, and the server's refusal is shown.
    const Case cases[] = {
        {"blank business", "  ", "bo@corner.test", "secret-1", false, 0,
         l.managerSignInIncomplete()},
        {"blank e-mail", "corner", " ", "secret-1", false, 0, l.managerSignInIncomplete()},
        {"empty password", "corner", "bo@corner.test", "", false, 0, l.managerSignInIncomplete()},
        {"blank password is sent", "corner", "bo@corner.test", "   ", false, 1,
         l.managerWrongCredentials()},
        {"wrong password", "corner", "bo@corner.test", "secret-2", false, 1,
         l.managerWrongCredentials()},
        // The network layer may send a request again on a connection closed under it.
        {"server unreachable", "corner", "bo@corner.test", "secret-1", true, -1,
         l.managerOffline()},
        // Told as the person's own standing, not as a right of these tools.
        {"suspended account", "corner", "bo@corner.test", "secret-1", false, 1,
         l.apiErrorAccountSuspended(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dropped connection is set without a number of times, so it is cleared before the
        // next case.
        server.clearFaults();
        if (c.unreachable)
            server.fault(FakeAnswer::drop(), QStringLiteral("auth/token"));
        // Emptied for each case, so that a suspension does not carry over to the next.
        backOffice.team = Json::array();
        // The suspension is tied to the account by its user id; the credentials themselves stay
        // right.
        if (c.suspended)
            backOffice.team.push_back(
                {{"id", backOffice.managers[0].user["id"]}, {"status", "suspended"}});
        // Sign-ins of earlier cases stay recorded, so each case counts from here.
        const qsizetype before = signIns().size();
        showArea();
        fill(c.business, c.email, c.password);
        enterIn("manager-password");
        EXPECT_TRUE(waitFor([&] { return error() == c.error; }))
            << error().value_or(QStringLiteral("(none)")).toStdString();
        if (c.requests < 0)
            EXPECT_GE(signIns().size() - before, 1);
        else if (c.requests < 0)
            EXPECT_GE(signIns().size() - before, 1);
        else
            EXPECT_EQ(signIns().size() - before, c.requests);
        EXPECT_FALSE(signedIn());
        EXPECT_EQ(field("manager-password")->text(), QString::fromUtf8(c.password))
            << "the typed values stay";
        // The password must arrive just as typed, blanks included. Cases that send nothing have no
        // request of their own to look at.
        if (c.requests)
            EXPECT_EQ(textOf(signIns().back().jsonBody(), "password"), c.password);
        // Clears the old form away fully, so that the next case finds its own fields by the same
        // names.
        delete stack;
        settle();
    }
}

TEST_F(ManagerAreaTest, ACodeIsAskedForThenSentWithEveryTryUntilItIsRight)
{
    // From here the right password alone is refused until this code comes with it.
    backOffice.managers[0].twoFactorCode = "123456";
    showArea();
    EXPECT_FALSE(window.shown(QStringLiteral("manager-code")));
    fill("corner", "bo@corner.test", "secret-1");
    enterIn("manager-password");
    // The first try goes out without a code; it is the server's answer that brings the code field
    // up.
    ASSERT_TRUE(waitFor([&] { return error() == l.managerCodeNeeded(); }));
    ASSERT_TRUE(window.shown(QStringLiteral("manager-code")));
    // The code can be typed at once, without a click into its field.
    EXPECT_TRUE(field("manager-code")->hasFocus());

    field("manager-code")->setText(QStringLiteral("000000"));
    enterIn("manager-code");
    ASSERT_TRUE(waitFor([&] { return error() == l.managerCodeInvalid(); }));
    EXPECT_TRUE(window.shown(QStringLiteral("manager-code"))) << "the code step stays";

    // Blanks around the code, as a paste may bring them, must not reach the server: the third
    // request is checked for the bare digits.
    field("manager-code")->setText(QStringLiteral(" 123456 "));
    window.click(QStringLiteral("manager-sign-in-button"));
    ASSERT_TRUE(waitFor([&] { return homeShown(); }));
    const auto tries = signIns();
    // One try without a code, one with the wrong one, one with the right one. The first must leave
    // the key out altogether.
    ASSERT_EQ(tries.size(), 3);
    EXPECT_FALSE(tries[0].jsonBody().contains("code"));
    EXPECT_EQ(textOf(tries[1].jsonBody(), "code"), "000000");
    EXPECT_EQ(textOf(tries[2].jsonBody(), "code"), "123456");
    EXPECT_EQ(window.text(QStringLiteral("manager-signed-in-as")),
              l.managerSignedInAs({.name = QStringLiteral("Manager user-1"),
                                   .business = QStringLiteral("corner")}));
}

// Enter again while the first sign-in waits would spend a one-time code twice.
TEST_F(ManagerAreaTest, EnterWhileASignInRunsSendsNothingMore)
{
    // Held, so that the sign-in stays unanswered while Return is pressed again. It is set for any
    // number of requests, so a further sign-in would meet it too.
    FakeAnswer refused = fieldError("email", "These credentials do not match our records.");
    refused.held();
    server.fault(refused, QStringLiteral("auth/token"));
    showArea();
    fill("corner", "bo@corner.test", "secret-9");
    enterIn("manager-password");
    ASSERT_TRUE(waitFor([&] { return signIns().size() == 1; }));
    // The button shows the running sign-in, but Return in a field does not go through it, so the
    // key is tried apart.
    EXPECT_FALSE(window.enabled(QStringLiteral("manager-sign-in-button")));
    enterIn("manager-password");
    enterIn("manager-password");
    // A count that has not grown proves nothing until a second sign-in has had the time to arrive.
    letASecondSignInArrive();
    EXPECT_EQ(signIns().size(), 1);
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return error() == l.managerWrongCredentials(); }));
    EXPECT_TRUE(window.enabled(QStringLiteral("manager-sign-in-button")));
    // Once more after the answer: a Return that was only put off would send its sign-in now.
    letASecondSignInArrive();
    EXPECT_EQ(signIns().size(), 1);
}

TEST_F(ManagerAreaTest, TheNextVisitIsFilledFromTheLastSignIn)
{
    showArea();
    signInWithForm();
    window.click(QStringLiteral("manager-sign-out"));
    // The whole area goes, so what the next visit shows cannot come from the old fields.
    delete stack;
    settle();

    showArea();
    // The last sign-in is read from the database, so the fields fill a little after the form is
    // shown.
    EXPECT_TRUE(waitFor([&] { return field("manager-business")->text() == "corner"; }));
    EXPECT_EQ(field("manager-email")->text(), QStringLiteral("bo@corner.test"));
    // Only the business and the e-mail are brought back; the password has to be typed each visit.
    EXPECT_TRUE(field("manager-password")->text().isEmpty());
    EXPECT_FALSE(window.shown(QStringLiteral("manager-code")));
}

TEST_F(ManagerAreaTest, SignOutShowsTheFormAtOnceAndTellsTheServerAfter)
{
    showArea();
    signInWithForm();
    window.click(QStringLiteral("manager-sign-out"));
    // Checked straight after the click with no wait, so the session must end before the server has
    // answered.
    EXPECT_FALSE(signedIn());
    EXPECT_TRUE(formShown());
    EXPECT_FALSE(homeShown());
    // What is left on this path after the sign-ins is taken for sign-outs: one POST and one DELETE
    // give 2 - 1 = 1.
    const auto deletes = [this] {
        return server.requestsTo(QStringLiteral("auth/token")).size() - signIns().size();
    };
    EXPECT_TRUE(waitFor([&] { return deletes() == 1; }));
    EXPECT_TRUE(backOffice.tokens.empty());
}

// The home's rows open whatever screen the module has: an empty page named by its key until
// one is registered, the registered one after.
TEST_F(ManagerAreaTest, EachRowOfTheHomeOpensItsModuleAndBackComesHome)
{
    app::ScreenParts parts = app::shellScreenParts();
    // Only this module gets a screen of its own; the others keep what the shell gives them.
    parts.byKey[app::moduleScreenKey(QStringLiteral("today"))] = standIn(QStringLiteral("today"));
    // Has to come before the area is shown, so that the home works with the changed parts.
    providers.overrideWith(app::screenPartsProvider,
                           app::Provider<app::ScreenParts>([parts](app::Ref) { return parts; }));
    showArea();
    signInWithForm();
    const struct {
        const char* row;
        const char* opens;
    } rows[] = {
        {"manager-today", "stand-in-today"},           {"manager-products", "module-products"},
        {"manager-add-product", "module-add-product"}, {"manager-receive", "module-receive"},
        {"manager-transfers", "module-transfers"},     {"manager-accounting", "module-accounting"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        auto* entry = window.find(QString::fromLatin1(row.row));
        ASSERT_TRUE(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        settle();
        // Hub, area and the opened module.
        ASSERT_EQ(stack->depth(), 3);
        EXPECT_EQ(stack->top()->objectName(), QString::fromLatin1(row.opens));
        // Back must report that it closed a page, and land on the home with the session still
        // running.
        EXPECT_TRUE(stack->back());
        settle();
        EXPECT_TRUE(homeShown());
    }
}

// The home offers only the modules the role may open: a stock clerk's has no Today and no
// Accounting, a cashier's none of the rows.
TEST_F(ManagerAreaTest, TheHomeOffersOnlyTheRowsTheRoleMayOpen)
{
    const char* allRows[] = {"manager-today",   "manager-products",  "manager-add-product",
                             "manager-receive", "manager-transfers", "manager-accounting"};
    // For the cashier the list is empty: the sign-in still succeeds and shows the home, with no
    // rows on it.
    const struct {
        const char* role;
        std::vector<std::string> offered;
    } cases[] = {
        {"manager",
         {"manager-today", "manager-products", "manager-add-product", "manager-receive",
          "manager-transfers", "manager-accounting"}},
        {"stock_clerk",
         {"manager-products", "manager-add-product", "manager-receive", "manager-transfers"}},
        {"cashier", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        // Set before the sign-in, so that the new session is the one that has this role.
        backOffice.managers[0].user["roles"] = nlohmann::ordered_json::array({c.role});
        showArea();
        signInWithForm();
        // Goes through all the rows, not only the offered ones, so a row shown to the wrong role
        // fails as well.
        for (const char* row : allRows)
            EXPECT_EQ(window.shown(QString::fromLatin1(row)),
                      std::find(c.offered.begin(), c.offered.end(), row) != c.offered.end())
                << row;
        // Ends the session, so the next role does not meet a home that is already signed in.
        window.click(QStringLiteral("manager-sign-out"));
        ASSERT_TRUE(waitFor([this] { return formShown(); }));
    }
}

TEST_F(ManagerAreaTest, ARefusedTokenUnderAnOpenedScreenClosesItAndBringsTheFormBack)
{
    // Both end the session, but only the second may set the suspended mark. The plain refusal
    // comes first, while that mark is still unset.
    const struct {
        const char* name;
        FakeAnswer answer;
        bool suspended;
    } refusals[] = {
        {"token refused", FakeAnswer::error(401, "unauthenticated"), false},
        {"account suspended", FakeAnswer::error(403, "account_suspended"), true},
    };
    // Shown once: the second round signs in on the form that the first refusal brought back.
    showArea();
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        signInWithForm();
        QTest::mouseClick(window.find(QStringLiteral("manager-today")), Qt::LeftButton);
        settle();
        ASSERT_EQ(stack->depth(), 3);
        // Refuses one request only, so the sign-in of the next round is not touched.
        server.fault(refusal.answer, QStringLiteral("kit/rows"), 1);
        // The call belongs to the module's page on top, the very page that its refusal is going to
        // close.
        auto call = started(
            app::runCall(stack->top(), providers, [](const app::ManagerApi& api) -> QCoro::Task<> {
                co_await app::ManagerJson::getJson(api, QStringLiteral("kit/rows"));
            }));
        ASSERT_TRUE(waitFor([&] { return call->done; }));
        EXPECT_FALSE(signedIn());
        EXPECT_EQ(providers.read(app::accessSuspendedProvider), refusal.suspended);
        // The pages are closed through the event loop, so the depth is read only after it has run.
        settle();
        // The hub and the area stay; only the module above them has gone.
        EXPECT_EQ(stack->depth(), 2) << "the pages of the ended session are closed";
        EXPECT_TRUE(formShown());
    }
}

// From the till's settings hub, as a manager walks it.
TEST_F(ManagerAreaTest, FromTheSettingsHubAManagerSignsInWithACodeOpensTodayAndSignsOut)
{
    backOffice.managers[0].twoFactorCode = "123456";
    app::ScreenParts parts = app::shellScreenParts();
    parts.byKey[app::moduleScreenKey(QStringLiteral("today"))] = standIn(QStringLiteral("today"));
    providers.overrideWith(app::screenPartsProvider,
                           app::Provider<app::ScreenParts>([parts](app::Ref) { return parts; }));
    window.window().resize(1280, 720);
    // Here the root is the real settings hub, and the area is reached by its entry instead of
    // being pushed by the test.
    stack = show(new app::PageStack(new app::SettingsScreen(providers)));
    // The entry may come after the hub is first shown, so it is waited for before the click.
    ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("manager-tools")); }));
    QTest::mouseClick(window.find(QStringLiteral("manager-tools")), Qt::LeftButton);
    settle();
    ASSERT_TRUE(formShown());
    EXPECT_TRUE(waitFor([&] { return field("manager-business")->hasFocus(); }))
        << "the first field takes the focus";

    fill("corner", "bo@corner.test", "secret-1");
    enterIn("manager-password");
    ASSERT_TRUE(waitFor([&] { return window.shown(QStringLiteral("manager-code")); }));
    // Typed key by key, as a person would, where the other fields are set directly.
    QTest::keyClicks(field("manager-code"), QStringLiteral("123456"));
    enterIn("manager-code");
    ASSERT_TRUE(waitFor([&] { return homeShown(); }));

    QTest::mouseClick(window.find(QStringLiteral("manager-today")), Qt::LeftButton);
    settle();
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("stand-in-today"));
    stack->back();
    settle();
    ASSERT_TRUE(homeShown());
    window.click(QStringLiteral("manager-sign-out"));
    // Read with no wait: signing out puts the form back within the click.
    EXPECT_TRUE(formShown());
    stack->back();
    settle();
    // Leaving the area closes its page, so only the hub is left.
    EXPECT_EQ(stack->depth(), 1);
    // Back in the area later: the session is gone, the form starts again.
    QTest::mouseClick(window.find(QStringLiteral("manager-tools")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(formShown());
    // The account still needs a code, but a new visit starts without the field until the server
    // asks for it again.
    EXPECT_FALSE(window.shown(QStringLiteral("manager-code")));
}

} // namespace
} // namespace pos::test
