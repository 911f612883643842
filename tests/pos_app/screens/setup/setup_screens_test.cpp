// The till's set-up steps on a till paired with the fake server: who is selling, the PIN, the
// opening cash, waiting for a register, and the two account homes.
#include "pos_app/screens/account/account_gate.h"
#include "pos_app/screens/account/welcome_screen.h"
#include "pos_app/screens/back_office/business_home.h"
#include "pos_app/screens/hardware/language_menu.h"
#include "pos_app/screens/setup/open_shift_screen.h"
#include "pos_app/screens/setup/sign_in_screen.h"
#include "pos_app/screens/setup/staff_avatar.h"
#include "pos_app/screens/setup/waiting_for_register_screen.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/state/language_provider.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/theme/brand_title.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/step_card.h"
#include "tests/pos_app/screens/account_fixture.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <utility>

namespace pos::test {
namespace {

// Adds to the account fixture what the set-up steps need: staff who can sign in with a PIN, a
// cashier who is already signed in, and a way to type wherever the focus happens to be. A staff
// member lives in two places, the till's own table for the list and the fake business for the PIN,
// and the id joins them.
class SetupScreensTest : public AccountScreenTest {
protected:
    void addStaff(const std::string& id, const std::string& name, const std::string& role)
    {
        exec("INSERT INTO staff_members (id, name, role, permissions, discount_limit_percent, "
             "pin_version) VALUES ('" +
             id + "', '" + name + "', '" + role + "', '[]', '0', 1)");
        business().staffPins[id] = "2468";
    }
    // A cashier signed in through the account flow: the till paired, given its register and
    // synced, as a cashier leaves it.
    void signInCashier()
    {
        // The account must exist on the fake server before the sign-in asks for it. The last wait
        // lets the first sync finish, so tests that count requests or change the server afterwards
        // aren't disturbed by it.
        accounts.addAccount("corner", "Corner Pharmacy", "cy@corner.test", "secret-1", "pos");
        awaitTask(flow().signIn(std::nullopt, "", "cy@corner.test", "secret-1"));
        ASSERT_TRUE(staffSession());
        ASSERT_TRUE(waitFor([&] { return !status().syncing; }));
    }
    std::optional<app::Shift> openShift() { return awaitTask(services().records().openShift()); }
    // Types where the window's focus is, without a click: "<field>=<its text>".
    QString typedIntoFocus(const QString& text)
    {
        // Focus that a step asks for through the event loop only arrives once the events have run.
        // The window's own focus widget is read, not the application's, so this works even when
        // the window isn't the active one.
        QCoreApplication::processEvents();
        QWidget* focused = window.window().focusWidget();
        if (!focused)
            return QStringLiteral("no focus");
        QTest::keyClicks(focused, text);
        const auto* field = qobject_cast<QLineEdit*>(focused);
        // The field's name is part of the answer, so a failure shows where the typing went. A
        // focused widget that is no line edit gives its name with nothing after the equals sign.
        return focused->objectName() + QLatin1Char('=') + (field ? field->text() : QString());
    }
};

TEST_F(SetupScreensTest, OwnersAreNotListedAndAnEmptyListOffersTheAccount)
{
    pair();
    // The only member is an owner, so leaving owners out makes the list empty, and both rules of
    // the test are covered by one row.
    addStaff("u-owner", "Olga", "owner");
    show(new app::SignInScreen(providers));
    ASSERT_TRUE(waitShown("sign-in-no-staff"));
    EXPECT_EQ(window.text("sign-in-no-staff"), l.signInNoStaff());
    EXPECT_FALSE(window.find("staff-u-owner"));
    window.click("sign-in-with-account");
    EXPECT_TRUE(waitShown("sign-in-email"));
    window.click("step-back");
    EXPECT_TRUE(waitShown("sign-in-with-account"));
}

TEST_F(SetupScreensTest, TheStaffRowWithTheFocusKeepsItWhenABootstrapStoresTheStaffAgain)
{
    pair();
    addStaff("u-ann", "Ann", "cashier");
    addStaff("u-bo", "Bo", "cashier");
    show(new app::SignInScreen(providers));
    ASSERT_TRUE(waitShown("staff-u-bo"));
    window.window().activateWindow();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // window has to be made active before the focus can be checked.
    QApplication::setActiveWindow(&window.window());
    // A QPointer turns null when its widget is destroyed. That is how the test knows the rows were
    // really built again, and that the focus it then finds is on a new widget with the same name
    // and not on the old one.
    const QPointer<QWidget> before = window.find("staff-u-bo");
    before->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), before.data());

    providers.invalidate(app::staffMembersProvider);
    ASSERT_TRUE(waitFor([&] { return !before; })) << "the list was not built again";
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("staff-u-bo"));
}

// Mended: a focused person took only Space; Enter, which a person moving with Tab presses, did
// nothing. The PIN step then says what it waits for while the sign-in runs, as an offline one
// tries the server for a while first.
TEST_F(SetupScreensTest, EnterOnTheFocusedPersonAsksTheirPinAndTheSignInSaysWhatItWaitsFor)
{
    pair();
    addStaff("u-ann", "Ann", "cashier");
    addStaff("u-bo", "Bo", "cashier");
    // Qt gives the main Enter key and the one on the number pad different key codes, and the
    // latter also carries the keypad modifier. A row that handled only one of them would fail one
    // pass.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        auto* screen = show(new app::SignInScreen(providers));
        ASSERT_TRUE(waitShown("staff-u-bo"));
        window.find("staff-u-bo")->setFocus();
        QTest::keyClick(window.find("staff-u-bo"), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_TRUE(waitShown("pin"));
        EXPECT_FALSE(window.shown("pin-checking"));
        type("pin", "2468");
        window.click("pin-sign-in");
        ASSERT_TRUE(waitFor([&] { return staffSession().has_value(); }));
        EXPECT_EQ(staffSession()->userId, "u-bo");
        // The session must end before the next pass, or its wait for a session would be met by the
        // old one without any PIN being checked.
        providers.notifier(app::staffSessionProvider).signOut();
        delete screen;
    }
    show(new app::SignInScreen(providers));
    ASSERT_TRUE(waitShown("staff-u-bo"));
    window.click("staff-u-bo");
    type("pin", "0000");
    window.click("pin-sign-in");
    // Checked right after the click, with no wait: the message must be up before the server's
    // answer can be handled. Once the error is shown it must be gone again.
    EXPECT_TRUE(window.shown("pin-checking"));
    EXPECT_EQ(window.text("pin-checking"), l.pinCheckingServer());
    ASSERT_TRUE(waitFor([&] { return window.text("pin-error").has_value(); }));
    EXPECT_FALSE(window.shown("pin-checking"));
}

TEST_F(SetupScreensTest, AnAvatarKeepsTheWholeFirstCharacter)
{
    // The first character may take more than one QChar. E with a combining accent is two, and the
    // emoji is a surrogate pair, so taking just the first QChar would drop the accent or leave
    // half a character. An empty name gives an empty initial.
    EXPECT_EQ(app::firstCharacter(QStringLiteral("E\u0301mile")), QStringLiteral("E\u0301"));
    EXPECT_EQ(app::firstCharacter(QStringLiteral("\U0001F600 Joy")), QStringLiteral("\U0001F600"));
    EXPECT_EQ(app::firstCharacter(QString()), QString());
}

TEST_F(SetupScreensTest, AWrongPinKeepsTheMemberAndEmptiesTheField)
{
    pair();
    addStaff("u-emile", "E\u0301mile", "cashier");
    show(new app::SignInScreen(providers));
    ASSERT_TRUE(waitShown("staff-u-emile"));
    EXPECT_EQ(window.find<app::StaffAvatar>(QString())->initial(), QStringLiteral("E\u0301"));
    window.click("staff-u-emile");
    auto* pin = edit("pin");
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pin->maxLength(), 8);
    EXPECT_TRUE(pin->inputMethodHints() & Qt::ImhDigitsOnly);
    // Nine digits are typed into a field that takes eight: the last is dropped, the counter stands
    // at 8/8, and what remains serves as the wrong PIN.
    type("pin", "123456789");
    EXPECT_EQ(pin->text(), "12345678");
    EXPECT_EQ(window.find<app::ThemedText>("pin-counter")->text(), "8/8");
    window.click("pin-sign-in");
    ASSERT_TRUE(waitFor([&] { return window.text("pin-error").has_value(); }));
    EXPECT_EQ(window.text("pin-error"), l.apiErrorPinInvalid());
    EXPECT_EQ(edit("pin")->text(), "");
    // The step is still the PIN of the same member, so the right PIN below signs in without the
    // member being chosen again.
    EXPECT_TRUE(window.shown("pin-sign-in"));

    type("pin", "2468");
    window.click("pin-sign-in");
    ASSERT_TRUE(waitFor([&] { return staffSession().has_value(); }));
    EXPECT_EQ(staffSession()->userId, "u-emile");
}

// A step that asks for something takes typing at once: the digits of a PIN typed right after
// choosing the member go into the PIN field, the account's e-mail into its field.
TEST_F(SetupScreensTest, EveryStepThatAsksForSomethingTakesTypingInItsFirstField)
{
    pair();
    addStaff("u-cy", "Cy", "cashier");
    show(new app::SignInScreen(providers));
    ASSERT_TRUE(waitShown("staff-u-cy"));
    window.click("staff-u-cy");
    // The text is typed without clicking the field first, so it only arrives if the step took the
    // focus itself. The way back to the list then leads on to the e-mail step for the same check.
    EXPECT_EQ(typedIntoFocus(QStringLiteral("2468")), QStringLiteral("pin=2468"));
    window.click("pin-back");
    ASSERT_TRUE(waitShown("sign-in-with-account"));
    window.click("sign-in-with-account");
    ASSERT_TRUE(waitShown("sign-in-email"));
    EXPECT_EQ(typedIntoFocus(QStringLiteral("cy")), QStringLiteral("sign-in-email=cy"));
}

TEST_F(SetupScreensTest, TheOpeningCashTakesTypingAtOnce)
{
    signInCashier();
    show(new app::OpenShiftScreen(providers));
    EXPECT_EQ(typedIntoFocus(QStringLiteral("150")), QStringLiteral("opening-cash=150"));
}

// Asked for from the business home, the open-shift step leads back there without signing out
// of the account; a cashier, who has no business home, is offered none.
TEST_F(SetupScreensTest, AShiftAskedForFromTheBusinessHomeHasAWayBackThere)
{
    signInCashier();
    show(new app::OpenShiftScreen(providers));
    // There is only a cashier's session so far, so no way back may be offered.
    EXPECT_FALSE(window.find("open-shift-back"));

    providers.notifier(app::managerSessionProvider)
        .adopt("corner", "token-ann", {"u1", "Ann", "ann@corner.test", {"owner"}});
    // The manager's session and the request for the till together bring the way back, and the
    // screen already shown must pick them up. Going back clears only the request; both sessions
    // stay.
    providers.notifier(app::tillRequestedProvider).set(true);
    ASSERT_TRUE(waitShown("open-shift-back"));
    window.click("open-shift-back");
    EXPECT_FALSE(providers.read(app::tillRequestedProvider));
    EXPECT_TRUE(managerSession() && staffSession()) << "nobody is signed out";
}

// Before a shift there is no settings hub: the welcome and the business home offer the
// language themselves, each language named in itself.
TEST_F(SetupScreensTest, TheWelcomeAndTheBusinessHomeChooseTheLanguage)
{
    // The screens are made by functions because each pass needs a new one in its own window, which
    // is gone at the end of the pass.
    const std::function<QWidget*()> screens[] = {
        [this] { return new app::WelcomeScreen(providers); },
        [this] { return new app::BusinessHome(providers); },
    };
    for (const auto& make : screens) {
        ScreenWindow host;
        host.hold(make());
        auto* button = host.find<app::LanguageMenuButton>(QStringLiteral("language-menu"));
        ASSERT_TRUE(button && button->isVisibleTo(&host.window()));
        QAction* french =
            button->choices()->findChild<QAction*>(QStringLiteral("language-menu-fr"));
        ASSERT_TRUE(french);
        EXPECT_EQ(french->text(), QStringLiteral("Français"));
        french->trigger();
        ASSERT_TRUE(waitFor([&] {
            return app::chosenLanguage(providers.read(app::languageProvider)) ==
                QStringLiteral("fr");
        }));
        EXPECT_TRUE(french->isChecked());
        // Takes the choice back. Otherwise the second screen would start with French already
        // chosen, and its wait would pass without the menu having done anything.
        awaitTask(providers.notifier(app::languageProvider).choose(std::nullopt));
    }
}

TEST_F(SetupScreensTest, ARegisterInUseBlocksTheTillWithoutAnError)
{
    pair();
    addStaff("u-cy", "Cy", "cashier");
    show(new app::SignInScreen(providers));
    ASSERT_TRUE(waitShown("staff-u-cy"));
    window.click("staff-u-cy");
    type("pin", "2468");
    // The fault is set for one request and before the click, so it meets the very sign-in that the
    // click sends.
    server.fault(FakeAnswer::error(409, "register_in_use"), QStringLiteral("device/staff-sessions"),
                 1);
    window.click("pin-sign-in");
    ASSERT_TRUE(waitFor([&] { return stage() == app::DeviceStage::blocked; }));
    QCoreApplication::processEvents();
    // The refusal moves the whole till to the blocked stage, so the PIN step shows no error of its
    // own. The PIN is emptied all the same, and nobody is signed in.
    EXPECT_EQ(window.text("pin-error"), std::nullopt);
    EXPECT_EQ(edit("pin")->text(), "");
    EXPECT_FALSE(staffSession());
}

TEST_F(SetupScreensTest, AnOpeningAmountThatIsNoAmountWritesNothingAndZeroOpens)
{
    signInCashier();
    show(new app::OpenShiftScreen(providers));
    EXPECT_EQ(window.text("open-shift-signed-in"), l.signedInAs(QStringLiteral("Manager user-1")));
    // Something that is no number, a negative amount and an empty field are all refused in the
    // same way. The button stays enabled for another try, and the check after the loop proves that
    // no shift was stored.
    for (const QString& typed : {QStringLiteral("abc"), QStringLiteral("-5"), QString()}) {
        SCOPED_TRACE(typed.toStdString());
        type("opening-cash", typed);
        window.click("open-shift-open");
        EXPECT_EQ(window.text("open-shift-error"), l.amountInvalid());
        EXPECT_TRUE(window.enabled("open-shift-open"));
    }
    EXPECT_FALSE(openShift());

    // Counted beforehand because the sign-in may already have pushed something; only a push beyond
    // this number can belong to the new shift.
    const auto pushesBefore = requestsTo("device/sync/push");
    type("opening-cash", "0");
    window.click("open-shift-open");
    ASSERT_TRUE(waitFor([&] { return openShift().has_value(); }));
    EXPECT_EQ(openShift()->openingCash(), 0);
    // The shift goes to the server in the sync the opening started.
    EXPECT_TRUE(waitFor(
        [&] { return requestsTo("device/sync/push") > pushesBefore && !status().syncing; }));
}

TEST_F(SetupScreensTest, TheLastZReportShowsAboveAndTheCardIsWideOnlyBesideItOnAWideWindow)
{
    signInCashier();
    struct Case {
        bool closedShift;
        int windowWidth;
        double card;
    };
    // The wide card needs both a closed shift and a wide window. With a Z report the card is 720
    // at a window of 1000 but 440 at 800, and without one it stays 440 even at 1000.
    for (const Case c : {Case{true, 1000, 720}, Case{true, 800, 440}, Case{false, 1000, 440}}) {
        SCOPED_TRACE(std::to_string(c.windowWidth) + (c.closedShift ? " closed" : ""));
        providers.notifier(app::lastClosedShiftProvider)
            .setState(c.closedShift ? std::optional(app::ClosedShift{"Z-1", {}}) : std::nullopt);
        ScreenWindow fresh({c.windowWidth, 900});
        auto* screen = fresh.hold(new app::OpenShiftScreen(providers));
        QCoreApplication::processEvents();
        EXPECT_EQ(screen->cardWidth(), c.card);
        // The width the screen reports must also be the limit set on the card itself, so the two
        // can't drift apart.
        EXPECT_EQ(fresh.find<app::StepCard>(QString())->card()->maximumWidth(), int(c.card));
        EXPECT_EQ(fresh.shown("last-shift-divider"), c.closedShift);
        EXPECT_EQ(fresh.shown("z-report-summary"), c.closedShift) << "the last Z report above";
    }
}

TEST_F(SetupScreensTest, TryingAgainWhileStillUnassignedShowsNoError)
{
    // Set before pairing, so that the till starts without a register and the new attempt finds
    // nothing changed.
    business().deviceAssigned = false;
    pair(false);
    show(new app::WaitingForRegisterScreen(providers));
    window.click("waiting-try-again");
    // The button is disabled while the attempt runs, so its coming back marks the end of it. Only
    // then does the missing error mean anything.
    EXPECT_FALSE(window.enabled("waiting-try-again"));
    ASSERT_TRUE(waitFor([&] { return window.enabled("waiting-try-again"); }));
    EXPECT_EQ(window.text("waiting-error"), std::nullopt);
    EXPECT_EQ(stage(), app::DeviceStage::unassigned);
}

TEST_F(SetupScreensTest, BackOnAPageOfTheBusinessHomeReturnsToTheDashboard)
{
    auto* home = show(new app::BusinessHome(providers));
    app::PageStack* pages = home->pages();
    ASSERT_TRUE(window.find("dashboard"));
    EXPECT_FALSE(pages->back()); // the dashboard stays
    pages->push(new QWidget);
    EXPECT_TRUE(pages->back());
    EXPECT_EQ(pages->depth(), 1);

    // The stack is the app's: a business home shown again in the same session finds the page
    // left open.
    pages->push(new QWidget);
    // Deleting the home must not take the stack with it. The next home has to return the same
    // pointer, still with the dashboard and the page pushed above it, which makes a depth of 2.
    delete home;
    auto* again = show(new app::BusinessHome(providers));
    EXPECT_EQ(again->pages(), pages);
    EXPECT_EQ(pages->depth(), 2);
}

TEST_F(SetupScreensTest, TheNextUserOfTheBusinessHomeFindsNoneOfThePagesOfTheLastSession)
{
    auto& session = providers.notifier(app::managerSessionProvider);
    const app::ManagerUser ann{"u1", "Ann", "ann@corner.test", {"manager"}};
    session.adopt("corner", "token-ann", ann);
    auto* home = show(new app::BusinessHome(providers));
    app::PageStack* pages = home->pages();

    // Ended while the home is shown: its pages close at once.
    pages->push(new QWidget);
    // No new home is built here: the end of the session must itself bring the stack down to the
    // dashboard.
    session.expired();
    EXPECT_EQ(pages->depth(), 1);

    // Ended while another screen is shown, and the same user signs in again: a new session.
    session.adopt("corner", "token-ann-2", ann);
    pages->push(new QWidget);
    delete home;
    // The home is already gone, so the pages have to be dropped without a screen that listens. The
    // user who returns is the same, which shows that pages belong to a session and not to a user.
    session.expired();
    session.adopt("corner", "token-ann-3", ann);
    auto* again = show(new app::BusinessHome(providers));
    EXPECT_EQ(again->pages()->depth(), 1);

    // Another user takes the till over.
    again->pages()->push(new QWidget);
    // This session replaces the running one without expired() in between, so the change of user
    // alone must close the pages.
    session.adopt("corner", "token-bob", {"u2", "Bob", "bob@corner.test", {"owner"}});
    EXPECT_EQ(again->pages()->depth(), 1);
}

TEST_F(SetupScreensTest, TheBusinessHomesBrandStandsAtTheStartOfItsBarInBothDirections)
{
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        ScreenWindow host({900, 600}, direction);
        host.hold(new app::BusinessHome(providers));
        auto* bar = host.find(QStringLiteral("app-bar"));
        auto* brand = host.window().findChild<app::BrandTitle*>();
        ASSERT_TRUE(bar && brand);
        const QRect drawn(brand->mapTo(bar, QPoint()), brand->size());
        // The start is the left edge or, right to left, the right one. QRect::right() is the last
        // column inside the rectangle, hence the -1: in a bar 900 wide, a brand ending at column
        // 883 is 900 - 883 - 1 = 16 from the start.
        const int fromStart =
            direction == Qt::LeftToRight ? drawn.left() : bar->width() - drawn.right() - 1;
        EXPECT_EQ(fromStart, 16) << "the bar's inset, then the brand";
        EXPECT_EQ(brand->width(), brand->sizeHint().width()) << "no wider than it draws";
    }
}

// The columns of the picture's middle band, inside the button's border, that differ from its
// surface: the icon and the text.
std::pair<int, int> inkColumns(const QImage& picture)
{
    // The surface colour is taken from the middle column near the top edge, so that point must be
    // clear of the icon and the text.
    const QRgb surface = picture.pixel(picture.width() / 2, 6);
    int first = picture.width();
    // Starting values for a picture without ink: first stays at the width and last at -1, so the
    // pair comes back the wrong way round. Otherwise the 13 rows around the middle narrow it down,
    // with 8 columns skipped at each side for the border.
    int last = -1;
    for (int y = picture.height() / 2 - 6; y <= picture.height() / 2 + 6; ++y)
        for (int x = 8; x < picture.width() - 8; ++x)
            if (picture.pixel(x, y) != surface) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The staff list's account button is as wide as the card: its envelope stands beside its words
// in the middle, right to left as left to right.
TEST_F(SetupScreensTest, TheAccountButtonsIconStandsBesideItsTextInBothDirections)
{
    pair();
    for (const auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        // As the language setting leaves the app: every widget made right to left.
        QApplication::setLayoutDirection(direction);
        // The application's direction is set before this window and its screen are built. It holds
        // for the whole process, so it is put back after the loop for the tests that follow.
        ScreenWindow host({900, 600}, direction);
        host.hold(new app::SignInScreen(providers));
        ASSERT_TRUE(waitFor([&] { return host.shown(QStringLiteral("sign-in-with-account")); }));
        auto* button = host.find<QPushButton>(QStringLiteral("sign-in-with-account"));
        if (direction == Qt::RightToLeft)
            button->setText(QStringLiteral("الدخول بالبريد الإلكتروني وكلمة المرور"));
        const QImage picture = button->grab().toImage();
        const auto [first, last] = inkColumns(picture);
        // The width the content should take: the icon, a gap of 4 and the text in the button's
        // font. Ink up to 6 pixels wider is allowed; an icon left at the far edge of the wide
        // button would exceed that by much.
        const int label = button->iconSize().width() + 4 +
            button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_LE(last - first, label + 6);
        // Narrow ink could still stand at one side, so its middle must lie within 4 pixels of the
        // button's. In a button 400 wide, ink from 120 to 282 has its middle at 201 and passes.
        EXPECT_NEAR((first + last) / 2, picture.width() / 2, 4);
    }
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(SetupScreensTest, SigningOutOfTheNoTillHomeEndsTheSessionThenClearsTheReason)
{
    // The fake server is told to give no device before the account signs in, which leads the gate
    // to the home without a till.
    accounts.device = FakeDeviceAnswer::none;
    accounts.addAccount("corner", "Corner Pharmacy", "ann@corner.test", "secret-1", "manager");
    app::installScreenParts(providers); // the back office the gate shows
    auto* gate = show(new app::AccountGate(providers));
    window.click("welcome-sign-in");
    type("sign-in-email", "ann@corner.test");
    type("sign-in-password", "secret-1");
    window.click("sign-in-submit");
    ASSERT_TRUE(waitShown("no-till-home"));
    EXPECT_TRUE(window.shown("dashboard"));

    std::vector<std::string> order;
    // The listener looks at the reason at the moment the session disappears, since the order can't
    // be seen from the end state. Exactly one entry is expected: a reason cleared too early would
    // give the other text, and a second notice without a session would add an entry.
    const auto sessionGone = providers.listen(app::managerSessionProvider, [&] {
        if (!managerSession())
            order.push_back(providers.read(app::noTillReasonProvider) ? "session, reason kept"
                                                                      : "session after reason");
    });
    window.click("no-till-sign-out");
    // The reason is the last thing to be cleared, so the order is complete once it is gone.
    ASSERT_TRUE(waitFor([&] { return !providers.read(app::noTillReasonProvider); }));
    EXPECT_EQ(order, std::vector<std::string>{"session, reason kept"});
    EXPECT_TRUE(waitShown("sign-in-email")); // the step it was in
    EXPECT_EQ(gate->step(), app::AccountGate::Step::signIn);
}

} // namespace
} // namespace pos::test
