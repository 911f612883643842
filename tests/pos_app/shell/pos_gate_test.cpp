// The gate's rows over the device stage, the sessions and the open shift.
#include "pos_app/data/local_database.h"
#include "pos_app/shell/database_problem_screen.h"
#include "pos_app/shell/pos_gate.h"
#include "pos_app/shell/till_status_screens.h"
#include "pos_app/state/barcode_state.h"
#include "pos_app/state/clock_providers.h"
#include "pos_app/state/error_message.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/shell/shell_state_fixture.h"
#include "tests/pos_app/state/state_fixture.h"
#include "tests/support/fake_clocks.h"

#include <QPointer>
#include <QTest>
#include <QWindow>

namespace pos::test {
namespace {

using app::DeviceStage;
using Row = app::PosGate::Row;

// Checks which screen the gate shows for a given state of the till. A test sets the device stage,
// the sessions and the shift on the container, then calls gate(), which builds the gate on first
// use and settles its events, and reads the row or the screen. The table of cases covers single
// states, the tests after it cover changes from one state to the next, and the last fixture runs
// the gate over the services and the fake server.
class PosGateTest : public ShellStateTest {
public:
    app::PosGate& gate()
    {
        // Built on the first call, so a test can arrange state and add overrides before the gate
        // reads them.
        if (!m_gate) {
            m_gate = new app::PosGate(providers, [this] {
                ++routedMade;
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("routed"));
                return page;
            });
            show(m_gate);
        }
        // Runs what a state change has posted and the deferred deletions, so a replaced page is
        // gone when this returns.
        settle();
        return *m_gate;
    }
    QString shown() { return gate().currentScreen()->objectName(); }
    // Leaves the shift without a value, which the gate takes as loading; a test that needs another
    // row calls openShift(), noShift() or setShift() as well.
    void readyWithStaff()
    {
        setStage(DeviceStage::ready);
        signInStaff();
    }

    QPointer<app::PosGate> m_gate;
    // Counts calls of the page factory: still 1 after several changes means the routed page was
    // not built again.
    int routedMade = 0;
};

struct GateCase {
    const char* name;
    std::function<void(PosGateTest&)> arrange;
    Row row;
    const char* screen; // the objectName of the screen shown
};

// Found by GoogleTest through the argument's namespace; a failing case then prints its name
// instead of its raw bytes.
void PrintTo(const GateCase& c, std::ostream* out)
{
    *out << c.name;
}

class GateRowTest : public PosGateTest, public testing::WithParamInterface<GateCase> {};

TEST_P(GateRowTest, ShowsTheRowsScreen)
{
    // Arranged before the first gate(), so the gate starts in this state instead of passing
    // through others.
    GetParam().arrange(*this);
    EXPECT_EQ(gate().row(), GetParam().row);
    EXPECT_EQ(shown(), QString::fromLatin1(GetParam().screen));
}

std::exception_ptr failure(const char* what)
{
    return std::make_exception_ptr(std::runtime_error(what));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GateRowTest,
    testing::Values(
        GateCase{"unpaired", [](PosGateTest& s) { s.setStage(DeviceStage::unpaired); },
                 Row::accountGate, "account-gate"},
        GateCase{"unassigned", [](PosGateTest& s) { s.setStage(DeviceStage::unassigned); },
                 Row::waitingForRegister, "waiting-for-register"},
        GateCase{"blocked", [](PosGateTest& s) { s.setStage(DeviceStage::blocked); }, Row::blocked,
                 "blocked-screen"},
        GateCase{"ready, nobody signed in", [](PosGateTest& s) { s.setStage(DeviceStage::ready); },
                 Row::signIn, "sign-in"},
        GateCase{"no shift, a manager session, the till not requested",
                 [](PosGateTest& s) {
                     // The till request stays as the container starts it. The object name expected
                     // is that of the scanner listener around the business home, since the
                     // listener is the gate's current screen.
                     s.readyWithStaff();
                     s.noShift();
                     s.setManager("owner");
                 },
                 Row::businessHome, "keyboard-scanner-listener"},
        GateCase{"no shift, a manager session, the till requested",
                 [](PosGateTest& s) {
                     s.readyWithStaff();
                     s.noShift();
                     s.setManager("owner");
                     s.setTillRequested(true);
                 },
                 Row::openShift, "open-shift"},
        GateCase{"no shift, no manager session",
                 [](PosGateTest& s) {
                     s.readyWithStaff();
                     s.noShift();
                 },
                 Row::openShift, "open-shift"},
        GateCase{"an open shift with a manager session",
                 [](PosGateTest& s) {
                     s.readyWithStaff();
                     s.setManager("owner");
                     s.openShift();
                 },
                 Row::routedPage, "routed"},
        GateCase{"the open shift loading", [](PosGateTest& s) { s.readyWithStaff(); },
                 Row::loadingShift, "loading-page"},
        GateCase{"the open shift failed (two open shifts)",
                 [](PosGateTest& s) {
                     s.readyWithStaff();
                     s.setShift(ShiftValue::error(failure("two open shifts")));
                 },
                 Row::error, "error-card"},
        GateCase{"the database refused",
                 [](PosGateTest& s) {
                     // This exception type has a row of its own; another failure of the stage, as
                     // in the next case, ends at the general error card.
                     s.failStage(std::make_exception_ptr(
                         app::DatabaseOpenException(app::DatabaseOpenFailure::unreadable)));
                 },
                 Row::databaseProblem, "database-problem"},
        GateCase{"the services failed otherwise",
                 [](PosGateTest& s) { s.failStage(failure("secure store locked")); }, Row::error,
                 "error-card"},
        GateCase{"the stage loading", [](PosGateTest& s) { s.setStageLoading(); }, Row::loading,
                 "loading-page"}));

TEST_F(PosGateTest, AManagerAfterTheAccountSignInGetsTheBusinessHomeOthersTheOpenShift)
{
    readyWithStaff();
    noShift();
    // What the account flow leaves behind for a user who manages the business.
    setManager("manager");
    // No till request, so the row below depends on the manager session alone; clearing that
    // session moves the gate that is already shown.
    setTillRequested(false);
    EXPECT_EQ(gate().row(), Row::businessHome);
    // For one who does not, it holds no manager session.
    setManager(std::nullopt);
    EXPECT_EQ(gate().row(), Row::openShift);
}

// Mended: the business home had no wedge scanner around it, so a scan reached its pages' scan
// fields only when typed into them.
TEST_F(PosGateTest, TheBusinessHomeHearsAWedgeScannerWhereverTheFocusIs)
{
    // Keys that come at one instant are a scanner's.
    FakeClocks clocks;
    // Overridden before the gate is first built. Nothing here advances the fake clock, so no time
    // passes between two keys.
    providers.overrideWith(
        app::monotonicClockProvider,
        app::Provider<app::MonotonicClock>([&clocks](app::Ref) { return clocks.stopwatch(); }));
    readyWithStaff();
    noShift();
    setManager("manager");
    setTillRequested(false);
    ASSERT_EQ(gate().row(), Row::businessHome);
    EXPECT_TRUE(gate().currentScreen()->findChild<QWidget*>(QStringLiteral("business-home")));
    QStringList heard;
    QObject::connect(providers.read(app::barcodeSourceProvider).get(),
                     &app::AppBarcodeSource::scanned, &window(),
                     [&](const hw::BarcodeScan& scan) { heard << scan.code(); });
    // Key events reach a focus widget through the active window; they are sent to the window
    // itself, not to a scan field.
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // A std::string holds the six digits; a loop over the bare literal would also type its closing
    // null.
    for (const char key : std::string("590123"))
        QTest::keyClick(window().windowHandle(), key);
    QTest::keyClick(window().windowHandle(), Qt::Key_Return);
    EXPECT_EQ(heard, QStringList{QStringLiteral("590123")});
}

TEST_F(PosGateTest, ClosingTheShiftReturnsToTheOpenShiftScreenAndDropsTheRoutedPage)
{
    readyWithStaff();
    openShift();
    ASSERT_EQ(gate().row(), Row::routedPage);
    // A guarded pointer turns null when the page is destroyed; the gate() call after noShift()
    // runs that deletion.
    QPointer<QWidget> routed = gate().currentScreen();
    noShift();
    EXPECT_EQ(gate().row(), Row::openShift);
    EXPECT_TRUE(routed.isNull());
    // Signing out goes back to the sign-in without the stage changing.
    signOutStaff();
    EXPECT_EQ(gate().row(), Row::signIn);
    EXPECT_EQ(routedMade, 1);
}

// A shared till: the next person starts on Sell, not on the page the one before left; the same
// person signing in again finds their page.
TEST_F(PosGateTest, ANewPersonStartsOnSellTheSamePersonKeepsTheirPlace)
{
    // Unlike signInStaff(), this takes the user id. Name and role are the same for both people, so
    // the id alone tells them apart.
    const auto signIn = [this](const char* userId) {
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{.userId = userId, .name = "x", .role = "cashier"});
        settle();
    };
    const auto location = [this] { return providers.read(app::routerProvider)->location(); };
    setStage(DeviceStage::ready);
    openShift();
    signIn("u1");
    ASSERT_EQ(gate().row(), Row::routedPage);
    providers.read(app::routerProvider)->go(QStringLiteral("/settings"));
    signOutStaff();
    signIn("u1");
    EXPECT_EQ(location(), QStringLiteral("/settings"));
    signOutStaff();
    signIn("u2");
    EXPECT_EQ(location(), QStringLiteral("/sell"));
}

TEST_F(PosGateTest, AChangeThatKeepsTheRowKeepsTheScreen)
{
    readyWithStaff();
    openShift();
    QWidget* routed = gate().currentScreen();
    setManager("owner");
    // Name and role change but the user id stays "u1", so this is the same person with a new
    // session.
    signInStaff("Omar", "manager");
    EXPECT_EQ(gate().currentScreen(), routed);
    // Catches a page built anew that happened to get the old address.
    EXPECT_EQ(routedMade, 1);
}

TEST_F(PosGateTest, TheSyncControllerIsMadeOnceTheTillIsReady)
{
    setStage(DeviceStage::unassigned);
    // gate() settles, so a controller the gate asks for is counted before the check: none while
    // unassigned, one once ready, and still one after the sign-in and the shift.
    gate();
    EXPECT_EQ(syncControllers, 0);
    setStage(DeviceStage::ready);
    gate();
    EXPECT_EQ(syncControllers, 1);
    signInStaff();
    openShift();
    gate();
    EXPECT_EQ(syncControllers, 1);
}

TEST_F(PosGateTest, TheScreenStaysWhileTheStageIsComputedAgain)
{
    setStage(DeviceStage::blocked);
    QWidget* blocked = gate().currentScreen();
    // The stage has no value now, yet the row stays blocked; in the table's loading case there was
    // no earlier screen to keep, so the loading page appears.
    setStageLoading();
    EXPECT_EQ(gate().row(), Row::blocked);
    EXPECT_EQ(gate().currentScreen(), blocked);
    setStage(DeviceStage::unpaired);
    EXPECT_EQ(gate().row(), Row::accountGate);
}

// An unpaired till must not first speak of a store's catalogue it does not have.
TEST_F(PosGateTest, TheLoadingPageNamesTheCatalogOnlyOnceTheStageIsKnown)
{
    const auto loadingText = [this] {
        auto* text = gate().findChild<app::ThemedText*>(QStringLiteral("loading-text"));
        // An absent label gives an empty string, so the comparison fails instead of the test
        // crashing.
        return text ? text->text() : QString();
    };
    setStageLoading();
    EXPECT_EQ(loadingText(), english().loading());
    readyWithStaff();
    ASSERT_EQ(gate().row(), Row::loadingShift);
    EXPECT_EQ(loadingText(), english().loadingStore());
}

TEST_F(PosGateTest, TheErrorCardSaysWhatFailed)
{
    failStage(failure("secure store locked"));
    auto* message = gate().findChild<app::ThemedText*>(QStringLiteral("error-card-message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), app::errorMessage(english(), failure("secure store locked")));
    EXPECT_TRUE(gate().findChild<QWidget*>(QStringLiteral("progress-spinner")) == nullptr);
}

TEST_F(PosGateTest, ScreensOfTheTableAreMadeWithTheContainer)
{
    // Overridden before the first gate(). The factory's widget is named differently from its key,
    // so the name seen tells the table's screen from the page used without a factory.
    providers.overrideWith(app::screenTableProvider, app::Provider<app::ScreenTable>([](app::Ref) {
                               app::ScreenTable table;
                               table.factories[QStringLiteral("sign-in")] = [](app::Providers&,
                                                                               QWidget* parent) {
                                   auto* screen = new QWidget(parent);
                                   screen->setObjectName(QStringLiteral("pin-pad"));
                                   return screen;
                               };
                               return table;
                           }));
    setStage(DeviceStage::ready);
    EXPECT_EQ(shown(), QStringLiteral("pin-pad"));
}

// The gate over the real services and the fake server.
class PosGateTillTest : public StateTest {
protected:
    PosGateTillTest()
    {
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        providers.overrideWith(
            app::screenTableProvider,
            app::Provider<app::ScreenTable>([](app::Ref) { return app::ScreenTable{}; }));
    }
    // The gate has no parent and follows the providers of the base class, so it goes before they
    // do.
    ~PosGateTillTest() override { delete m_gate; }

    app::PosGate& gate()
    {
        if (!m_gate) {
            m_gate = new app::PosGate(providers, [] { return new QWidget; });
            m_gate->QWidget::show();
        }
        return *m_gate;
    }
    bool reaches(Row row)
    {
        processEventsUntil([&] { return gate().row() == row; });
        // Read again after the wait, so that a row not reached gives false.
        return gate().row() == row;
    }

    app::PosGate* m_gate = nullptr;
};

TEST_F(PosGateTillTest, ATillLetInAgainUnderANewActivationAsksForANewShift)
{
    pair();
    // An open shift of activation "act-1", stored before the gate is built; the user signed in
    // below is the one it names.
    exec("INSERT INTO shifts (id, activation_id, epoch, staff_id, opening_cash, opened_at) "
         "VALUES ('s-old', 'act-1', 1, 'u1', 1000, 1772359200)");
    providers.notifier(app::staffSessionProvider)
        .setState(
            app::StaffSession{.userId = "u1", .name = "Amira", .role = "cashier", .token = {}});
    ASSERT_TRUE(reaches(Row::routedPage));

    awaitTask(providers.notifier(app::deviceStageProvider).stop("register_inactive"));
    ASSERT_TRUE(reaches(Row::blocked));
    // Meanwhile the server ended the activation it blocked: "check again" takes a new one, under
    // which the old activation's shift is no open shift.
    (*business().activation)["ended_at"] = "2026-03-01T09:00:00Z";
    awaitTask(providers.notifier(app::deviceStageProvider).recover());
    // The stored shift still names "act-1" while the till now runs under "act-2", so the shift no
    // longer counts as open and the gate asks for a new one.
    EXPECT_EQ(deviceJson(app::DeviceKeys::activation).value()["id"], "act-2");
    EXPECT_TRUE(reaches(Row::openShift));
}

} // namespace
} // namespace pos::test
