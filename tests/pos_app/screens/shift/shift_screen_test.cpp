// The shift page on the seeded till: its figures in each layout, the cash count with its
// reconciliation, cash in and out through the dialog, and the counted close.
#include "pos_app/data/device_values.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/screens/shift/shift_screen.h"
#include "pos_app/screens/shift/z_report_summary.h"
#include "pos_app/screens/till/approval_dialog.h"
#include "pos_app/shell/pos_gate.h"
#include "pos_app/state/account_providers.h"
#include "pos_app/state/manager_session_notifier.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/rule_violation.h"
#include "pos_hardware/hardware_exception.h"
#include "tests/pos_app/screens/printing_till.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// Puts a shift page into the fixture's window and reaches its widgets by object name. The tests
// type and press as a cashier would, then compare the page with the rows in the till's database.
class ShiftScreenTest : public PrintingTillTest {
protected:
    ShiftScreenTest() : l(app::AppLocalizations::of(window.get()))
    {
        // The layout belongs to the window, and show() adds the page to it, so it has to exist
        // before any test body runs.
        new QVBoxLayout(window.get());
        signIn(till::cashierId);
    }

    void signIn(const char* staffId)
    {
        // Sets the session directly, without a PIN. The name and the role are the same for whoever
        // signs in; just the id tells two cashiers apart.
        providers.notifier(app::staffSessionProvider)
            .setState(app::StaffSession{staffId, "Someone", "cashier", std::nullopt});
    }

    // Builds the page at the given width and returns once its reconciliation is there. The window
    // owns the page, so a test that needs a second one has to delete the first.
    app::ShiftScreen* show(int width = 1024)
    {
        window->resize(width, 700);
        auto* screen = new app::ShiftScreen(providers, window.get());
        window->layout()->addWidget(screen);
        // The wait ends on either name, since the layouts do not share all their widgets. It is an
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(waitFor([this] {
            return findOrNull(QStringLiteral("shift-reconciliation")) ||
                findOrNull(QStringLiteral("reconciliation-counted"));
        }));
        return screen;
    }

    app::Figure* figure(const QString& name) { return find<app::Figure>(name); }

    // Labels of the figures below a widget, in the order of the object tree. Figures hidden inside
    // the window are left out, so a folded section gives an empty list until it is opened.
    QStringList figureLabels(const QString& holder)
    {
        QStringList labels;
        for (auto* row : find(holder)->findChildren<app::Figure*>()) {
            if (row->isVisibleTo(window.get()))
                labels << row->labelText();
        }
        return labels;
    }

    // First text of a query on the till's own database, waited for. No result and NULL both read
    // as an empty string. The SQL is copied into the task, which then does not depend on the
    // caller's pointer.
    std::string text(const char* sql)
    {
        return awaitTask(db().run([sql = std::string(sql)](app::SqliteConnection& c) {
            return c.firstText(sql).value_or("");
        }));
    }
    std::int64_t number(const char* sql)
    {
        return awaitTask(db().run(
            [sql = std::string(sql)](app::SqliteConnection& c) { return c.firstInt64(sql); }));
    }

    // Fills one line of the count, numbered from 0. The line must already be on the page; the
    // tests press add-denomination before they type into the next one.
    void typeLine(int index, const QString& value, const QString& count)
    {
        typeInto(QStringLiteral("denomination-value-%1").arg(index), value);
        typeInto(QStringLiteral("denomination-count-%1").arg(index), count);
    }

    QString error() { return errorIn(QStringLiteral("shift-close-error")); }
    // The shown error line's text; empty while it is hidden.
    QString errorIn(const QString& name)
    {
        auto* shown = findOrNull<app::ErrorText>(name);
        return shown ? shown->text().value_or(QString()) : QString();
    }

    // The texts of the window's language, so that the expectations hold the same words as the
    // page.
    app::AppLocalizations l;
};

TEST_F(ShiftScreenTest, TheFiguresStandInOrderInEachLayout)
{
    // The labels of returns and voids carry their number, which is 0 on this till before anything
    // is sold.
    const QStringList order = {l.shiftOpeningCash(), l.shiftSales(),       l.shiftNetSales(),
                               l.shiftReturns(0),    l.shiftVoids(0),      l.shiftCashIn(),
                               l.shiftCashOut(),     l.shiftExpectedCash()};
    show(1024); // desktop: the grid
    EXPECT_EQ(figureLabels(QStringLiteral("shift-figures-grid")), order);
    EXPECT_TRUE(findOrNull(QStringLiteral("shift-count")));

    window->resize(700, 700); // tablet: one column, no grid
    // The page changes its layout some time after the resize, so the old grid has to be gone
    // before the labels are read again.
    ASSERT_TRUE(waitFor([this] { return !findOrNull(QStringLiteral("shift-figures-grid")); }));
    // Without a grid the whole page is searched, and that can find further figures below these;
    // the first eight are the ones whose order matters.
    EXPECT_EQ(figureLabels(QStringLiteral("shift-screen")).mid(0, 8), order);

    window->resize(400, 700); // phone: net sales, the rest folded away
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("shift-all-figures")); }));
    // The fold has to be opened first, because figureLabels skips what is hidden.
    find<QPushButton>(QStringLiteral("expandable-header"))->click();
    EXPECT_EQ(figureLabels(QStringLiteral("shift-all-figures")), order);
    EXPECT_EQ(figure(QStringLiteral("reconciliation-counted"))->valueText(),
              QStringLiteral("0.00"));
}

TEST_F(ShiftScreenTest, TheReconciliationFollowsTheCount)
{
    show();
    // Nothing typed: counted 0 and missing the whole expected cash (the 50.00 float).
    EXPECT_EQ(figure(QStringLiteral("reconciliation-counted"))->valueText(),
              QStringLiteral("0.00"));
    // The difference is counted less expected, 0.00 - 50.00, so missing cash is negative. Any
    // difference is meant to stand out, hence the emphasis checked next.
    EXPECT_EQ(figure(QStringLiteral("reconciliation-difference"))->valueText(),
              QStringLiteral("-50.00"));
    EXPECT_TRUE(figure(QStringLiteral("reconciliation-difference"))->emphasised());

    // 20 x 2 and 10 x 1 make 50.00, exactly the float, so the difference falls to 0.00 and loses
    // its emphasis.
    typeLine(0, QStringLiteral("20"), QStringLiteral("2"));
    press(QStringLiteral("add-denomination"));
    typeLine(1, QStringLiteral("10"), QStringLiteral("1"));
    EXPECT_EQ(figure(QStringLiteral("reconciliation-counted"))->valueText(),
              QStringLiteral("50.00"));
    EXPECT_EQ(figure(QStringLiteral("reconciliation-difference"))->valueText(),
              QStringLiteral("0.00"));
    EXPECT_FALSE(figure(QStringLiteral("reconciliation-difference"))->emphasised());
    // Amounts are wrapped to read left to right in every language, so the expected text needs the
    // same wrapping.
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("denomination-amount-0"))->text(),
              app::ltrIsolated(QStringLiteral("40.00")));

    // A value without a count makes the whole count invalid. Both figures then show a dash instead
    // of a sum of the lines that are still good.
    typeInto(QStringLiteral("denomination-count-1"), {});
    EXPECT_EQ(figure(QStringLiteral("reconciliation-counted"))->valueText(),
              QStringLiteral("\u2014"));
    EXPECT_EQ(figure(QStringLiteral("reconciliation-difference"))->valueText(),
              QStringLiteral("\u2014"));

    // A line past 64 bits shows a dash rather than a wrapped amount.
    typeLine(1, QStringLiteral("92233720368547758.07"), QStringLiteral("9"));
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("denomination-amount-1"))->text(),
              app::ltrIsolated(QStringLiteral("\u2014")));
    EXPECT_EQ(figure(QStringLiteral("reconciliation-counted"))->valueText(),
              QStringLiteral("\u2014"));
}

TEST_F(ShiftScreenTest, LinesAreAddedByEnterAndRemovedDownToOne)
{
    show();
    // The last line left cannot be removed, so there is always one to type into.
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("denomination-remove-0"))->isEnabled());
    typeLine(0, QStringLiteral("50"), QStringLiteral("1"));
    // Enter in the value moves to the count; in the last count it adds a line and moves there.
    find<QLineEdit>(QStringLiteral("denomination-value-0"))->setFocus();
    QTest::keyClick(find<QLineEdit>(QStringLiteral("denomination-value-0")), Qt::Key_Return);
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("denomination-count-0"))->hasFocus());
    QTest::keyClick(find<QLineEdit>(QStringLiteral("denomination-count-0")), Qt::Key_Return);
    // The new line must exist and have the focus as well, so that the cashier can go on typing
    // without the mouse.
    ASSERT_TRUE(waitFor([this] {
        auto* added = findOrNull<QLineEdit>(QStringLiteral("denomination-value-1"));
        return added && added->hasFocus();
    }));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("denomination-remove-0"))->isEnabled());
    press(QStringLiteral("denomination-remove-0"));
    // The line left is the new, empty one.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("denomination-value-0"))->text(), QString());
    EXPECT_FALSE(findOrNull(QStringLiteral("denomination-value-1")));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("denomination-remove-0"))->isEnabled());

    // On the phone Enter in the last count adds nothing.
    window->resize(400, 700);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("shift-all-figures")); }));
    find<QLineEdit>(QStringLiteral("denomination-count-0"))->setFocus();
    QTest::keyClick(find<QLineEdit>(QStringLiteral("denomination-count-0")), Qt::Key_Return);
    // Gives a line that would be added late its chance to appear, as the next check is that
    // nothing came.
    QCoreApplication::processEvents();
    EXPECT_FALSE(findOrNull(QStringLiteral("denomination-value-1")));
}

TEST_F(ShiftScreenTest, TheCountHasTheFocusOnOpenAndKeepsItWhenThePageIsRebuilt)
{
    show();
    EXPECT_TRUE(waitFor(
        [this] { return find<QLineEdit>(QStringLiteral("denomination-value-0"))->hasFocus(); }));
    // Moves the focus off the field that gets it on opening. A rebuilt page that just focused its
    // first field again would fail the check below.
    find<QLineEdit>(QStringLiteral("denomination-count-0"))->setFocus();
    window->resize(400, 700);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("shift-all-figures")); }));
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("denomination-count-0"))->hasFocus())
        << "the phone's page is built anew, the field typed in keeps the focus";
}

TEST_F(ShiftScreenTest, AnInvalidCountIsRefusedAndKept)
{
    show();
    typeLine(0, QStringLiteral("20"), {});
    // The count is checked before anything is written, so the refusal can be read at once, without
    // a wait.
    press(QStringLiteral("close-shift"));
    EXPECT_EQ(error(), l.denominationInvalid());
    // The shift is still open in the database too, not just on the page.
    EXPECT_EQ(number("SELECT count(*) FROM shifts WHERE closed_at IS NULL"), 1);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("denomination-value-0"))->text(),
              QStringLiteral("20"));
    // Typing again clears the refusal.
    typeInto(QStringLiteral("denomination-count-0"), QStringLiteral("1"));
    EXPECT_EQ(error(), QString());
}

TEST_F(ShiftScreenTest, TheCloseRecordsTheCountAndHandsTheResultOn)
{
    show();
    typeLine(0, QStringLiteral("20"), QStringLiteral("2"));
    press(QStringLiteral("add-denomination"));
    // A valid line with a count of 0. It adds nothing to the total and is left out of the
    // denominations that are stored.
    typeLine(1, QStringLiteral("5"), QStringLiteral("0"));
    typeInto(QStringLiteral("close-note"), QStringLiteral("  drawer checked twice  "));
    // Read before the close, so that the sync the close starts is counted against it.
    const int runsBefore = syncRuns();
    press(QStringLiteral("close-shift"));
    ASSERT_TRUE(
        waitFor([this] { return providers.read(app::lastClosedShiftProvider).has_value(); }));
    EXPECT_EQ(text("SELECT z_number FROM shifts"),
              providers.read(app::lastClosedShiftProvider)->number);
    // 20 x 2 is 4000 in minor units. Against the expected 5000 of the float that gives the
    // variance of -1000 checked below.
    EXPECT_EQ(number("SELECT counted_cash FROM shifts"), 4000);
    EXPECT_EQ(text("SELECT denominations FROM shifts"), R"([{"value":2000,"count":2}])");
    // The spaces typed around the note are gone before it is stored.
    EXPECT_EQ(text("SELECT note FROM shifts"), "drawer checked twice");
    EXPECT_EQ(providers.read(app::lastClosedShiftProvider)->report.variance, -1000);
    // One sync for the close; the page meanwhile shows that no shift is open.
    EXPECT_TRUE(waitFor([&] { return syncRuns() == runsBefore + 1; }));
    EXPECT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("no-open-shift")); }));
}

// Mended: an owner holds a manager session, so the close sent them on to the business home and
// they saw the shift's Z report only on starting the next shift.
TEST_F(ShiftScreenTest, TheOwnerWhoClosesTheShiftSeesItsZReportOverTheBusinessHomeOnce)
{
    // An owner needs both sessions here: the staff session to work at the till and the manager
    // session to be sent to the business home.
    providers.notifier(app::staffSessionProvider)
        .setState(app::StaffSession{till::nullPermissionsId, "Olive", "owner", std::nullopt});
    providers.notifier(app::managerSessionProvider)
        .adopt("corner", "token-olive",
               app::ManagerUser{"u-olive", "Olive", "olive@corner.test", {"owner"}});
    // Nobody has asked for the till, so the gate goes to the business home once no shift is open.
    // While one is open it still shows the shift page.
    providers.notifier(app::tillRequestedProvider).set(false);
    window->resize(1280, 720);
    // The gate builds its shift page through this function, so the page that closes the shift is
    // one the gate itself takes away.
    auto* gate = new app::PosGate(providers, [this] { return new app::ShiftScreen(providers); });
    window->layout()->addWidget(gate);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("shift-reconciliation")); }));
    press(QStringLiteral("close-shift"));
    const auto zReport = [this] { return findOrNull(QStringLiteral("z-report-dialog")); };
    // Both have to hold together: the gate has moved on to the business home and the report stands
    // over it.
    ASSERT_TRUE(
        waitFor([&] { return gate->row() == app::PosGate::Row::businessHome && zReport(); }));
    // Kept to show at the end that the closed shift is still the same one.
    const std::string number = text("SELECT z_number FROM shifts");
    EXPECT_TRUE(zReport()->findChild<app::ZReportSummary*>());
    EXPECT_EQ(topDialog(), zReport());
    press(QStringLiteral("z-report-ok"));
    ASSERT_TRUE(waitFor([&] { return !zReport(); }));

    // The home shown again after the till was asked for: the report was seen.
    providers.notifier(app::tillRequestedProvider).set(true);
    ASSERT_TRUE(waitFor([&] { return gate->row() == app::PosGate::Row::openShift; }));
    EXPECT_TRUE(findOrNull(QStringLiteral("z-report-summary"))) << "the open-shift step has it";
    providers.notifier(app::tillRequestedProvider).set(false);
    ASSERT_TRUE(waitFor([&] { return gate->row() == app::PosGate::Row::businessHome; }));
    // A dialog opened late would appear now, before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(zReport(), nullptr);
    // The closed shift is still held, so the report stays away because it was seen and not because
    // there is nothing to show.
    EXPECT_EQ(providers.read(app::lastClosedShiftProvider)->number, number);
}

TEST_F(ShiftScreenTest, ABlockedTillKeepsTheShiftOpenAndTheInputs)
{
    show();
    // The block is written after the page is built, so the page is already in use when the close
    // meets it.
    awaitTask(db().run([](app::SqliteConnection& c) {
        app::DeviceValueAccess::setJson(c, "blocked", {{"code", "device_revoked"}});
    }));
    typeLine(0, QStringLiteral("20"), QStringLiteral("1"));
    typeInto(QStringLiteral("close-note"), QStringLiteral("note"));
    press(QStringLiteral("close-shift"));
    // Unlike an invalid count, this refusal arrives after the press, so it is waited for.
    ASSERT_TRUE(waitFor([this] { return !error().isEmpty(); }));
    EXPECT_EQ(error(), l.blockedTitle());
    EXPECT_EQ(number("SELECT count(*) FROM shifts WHERE closed_at IS NULL"), 1);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("close-note"))->text(), QStringLiteral("note"));
    // The button works again after the refusal, and with the inputs kept the cashier can try once
    // more.
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("close-shift"))->isEnabled());
    EXPECT_FALSE(providers.read(app::lastClosedShiftProvider));
}

// The same 72 hours refuse a cash movement in RefusalsKeepTheDialogOpenWithItsTexts; closing the
// shift is allowed all the same.
TEST_F(ShiftScreenTest, AShiftClosesOverTheOfflineLimit)
{
    show();
    clocks.pass(72h);
    press(QStringLiteral("close-shift"));
    ASSERT_TRUE(
        waitFor([this] { return providers.read(app::lastClosedShiftProvider).has_value(); }));
    // With no line typed the close is valid: it counts 0 and stores an empty list, not NULL.
    EXPECT_EQ(number("SELECT counted_cash FROM shifts"), 0);
    EXPECT_EQ(text("SELECT denominations FROM shifts"), "[]");
}

// Closes with the count typed so far; the page goes the moment the last closed shift is set, as
// the gate replaces it.
void closeAndLosePage(app::Providers& providers, app::ShiftScreen* screen)
{
    // Turns null when the page is destroyed, so the listener can run again without deleting it
    // twice.
    QPointer<app::ShiftScreen> page(screen);
    // The page is deleted in the middle of its own close. The printing and the sync that follow
    // must not use it, which is what the tests calling this rely on.
    auto gate = providers.listen(app::lastClosedShiftProvider, [page] { delete page.data(); });
    page->findChild<QPushButton*>(QStringLiteral("close-shift"))->click();
    // Waits on the provider and not on a widget, since there may be no page left to look at.
    processEventsUntil([&] { return providers.read(app::lastClosedShiftProvider).has_value(); });
}

TEST_F(ShiftScreenTest, TheZReportPrintsByItselfThoughThePageIsGone)
{
    // Automatic printing and the drawer are both on, so a drawer that stays shut below is the
    // report's doing and not the settings'.
    useHardware(true, true);
    auto* screen = show();
    typeLine(0, QStringLiteral("20"), QStringLiteral("2"));
    closeAndLosePage(providers, screen);
    ASSERT_TRUE(waitFor([this] { return recorder->prints.size() == 1; }));
    // Gives null for any other kind of document, so the assert also proves that the Z report is
    // what was printed.
    const auto* printed = std::get_if<app::ZReportDocument>(&recorder->prints[0].request);
    ASSERT_NE(printed, nullptr);
    EXPECT_EQ(printed->shift.number, providers.read(app::lastClosedShiftProvider)->number);
    EXPECT_FALSE(recorder->prints[0].kickDrawer);
    EXPECT_EQ(recorder->drawerOpenings, 0);
    EXPECT_EQ(snack(), QString()); // quiet: no "Printed."
}

TEST_F(ShiftScreenTest, APrintFailureAfterTheCloseIsToldAndTheCloseStands)
{
    useHardware(true, false);
    // A plain runtime_error is no known hardware failure, so the cashier gets the general message
    // and not the text "spooler gone".
    recorder->printFailure = std::make_exception_ptr(std::runtime_error("spooler gone"));
    const int runsBefore = syncRuns();
    closeAndLosePage(providers, show());
    ASSERT_TRUE(waitFor([this] { return !snack().isEmpty(); }));
    EXPECT_EQ(snack(), l.unexpectedError());
    // The shift was closed before the printing began, and a failed print does not open it again.
    // The sync runs as well.
    EXPECT_EQ(number("SELECT count(*) FROM shifts WHERE closed_at IS NULL"), 0);
    EXPECT_TRUE(waitFor([&] { return syncRuns() == runsBefore + 1; }));
}

TEST_F(ShiftScreenTest, ASyncFailingAfterTheCloseIsLoggedAndNeverShown)
{
    useHardware(false, false);
    failEverySync();
    closeAndLosePage(providers, show());
    // Waiting for the log line makes sure the sync has already failed; without it the empty list
    // of snacks would prove nothing.
    EXPECT_TRUE(waitFor([this] { return logged().contains("till: sync after a write failed"); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(snacks(), QStringList());
    EXPECT_EQ(number("SELECT count(*) FROM shifts WHERE closed_at IS NULL"), 0);
}

TEST_F(ShiftScreenTest, WithoutAutomaticPrintingTheClosePrintsNothing)
{
    useHardware(false, true);
    closeAndLosePage(providers, show());
    // Lets a print that was started late reach the recorder before it is found empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder->prints.empty());
    EXPECT_EQ(recorder->drawerOpenings, 0);
}

TEST_F(ShiftScreenTest, TheSummaryPrintsAgainOnRequest)
{
    useHardware(false, false);
    window->resize(400, 700);
    // Made by hand, without a close: 5000 expected and one note of 5000 counted. The difference is
    // 0, so it has no emphasis at the end.
    core::ShiftSummary summary;
    summary.expectedCash = 5000;
    auto* view = new app::ZReportSummary(providers, {"Z1-000009", summary.close({{5000, 1}})});
    window->layout()->addWidget(view);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("z-print")); }));
    press(QStringLiteral("z-print"));
    // Two presses give two prints, so asking again is not taken for a repeated tap.
    press(QStringLiteral("z-print"));
    ASSERT_TRUE(waitFor([this] { return recorder->prints.size() == 2; }));
    EXPECT_EQ(std::get<app::ZReportDocument>(recorder->prints[1].request).shift.number,
              "Z1-000009");
    // A print the user asked for is confirmed, while the automatic one after a close stays quiet.
    EXPECT_TRUE(waitFor([this] { return snack() == l.printed(); }));
    EXPECT_FALSE(find<app::Figure>(QStringLiteral("z-difference"))->emphasised());
}

// Adds the cash dialog to the shift page. The dialog is reached as the top dialog, its error line
// by name, and a movement counts once its row is in the database.
class CashDialogTest : public ShiftScreenTest {
protected:
    void openCashIn()
    {
        show();
        press(QStringLiteral("cash-in"));
        // A failed assert leaves just this helper; the test that called it goes on.
        ASSERT_TRUE(waitFor([this] { return topDialog() != nullptr; }));
    }
    QString dialogError() { return errorIn(QStringLiteral("cash-error")); }
    std::int64_t movements() { return number("SELECT count(*) FROM cash_movements"); }
};

TEST_F(CashDialogTest, RefusesAnAmountFirstThenABlankReason)
{
    openCashIn();
    // The reason is blank as well each time, so the message shows that the amount is checked
    // first. "50.123" has one decimal too many.
    for (const char* amount : {"0", "-5", "abc", "", "50.123"}) {
        SCOPED_TRACE(amount);
        typeInto(QStringLiteral("cash-amount"), QString::fromLatin1(amount));
        typeInto(QStringLiteral("cash-reason"), {});
        press(QStringLiteral("cash-save"));
        EXPECT_EQ(dialogError(), l.amountInvalid());
    }
    // With a good amount the same press gets as far as the reason, where blanks alone do not count
    // as one.
    typeInto(QStringLiteral("cash-amount"), QStringLiteral("20"));
    typeInto(QStringLiteral("cash-reason"), QStringLiteral("   "));
    press(QStringLiteral("cash-save"));
    EXPECT_EQ(dialogError(), l.reasonRequired());
    // The 256th character is not taken.
    typeInto(QStringLiteral("cash-reason"), QString(256, QLatin1Char('r')));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("cash-reason"))->text().size(), 255);
    // None of the refused presses left a row behind.
    EXPECT_EQ(movements(), 0);
}

TEST_F(CashDialogTest, EnterSavesOnceAndTheMovementIsListedFirst)
{
    // Automatic printing is off but the drawer is on, as saving a cash movement should open it
    // once.
    useHardware(false, true);
    openCashIn();
    const int runsBefore = syncRuns();
    typeInto(QStringLiteral("cash-amount"), QStringLiteral("20"));
    typeInto(QStringLiteral("cash-reason"), QStringLiteral("  change float  "));
    // Twice, before the first write ends: the second finds the dialog busy.
    QTest::keyClick(find<QLineEdit>(QStringLiteral("cash-reason")), Qt::Key_Return);
    QTest::keyClick(find<QLineEdit>(QStringLiteral("cash-reason")), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    EXPECT_EQ(movements(), 1);
    EXPECT_EQ(text("SELECT reason FROM cash_movements"), "change float");
    // The 20.00 raises the expected cash from 50.00 to 70.00. Nothing has been counted, so the
    // difference becomes -70.00.
    ASSERT_TRUE(waitFor([this] {
        return findOrNull(QStringLiteral("shift-movements-table")) &&
            figure(QStringLiteral("reconciliation-difference"))->valueText() ==
            QStringLiteral("-70.00");
    }));
    EXPECT_TRUE(waitFor([&] { return syncRuns() == runsBefore + 1; }));
    EXPECT_TRUE(waitFor([this] { return recorder->drawerOpenings == 1; }));

    // A later movement comes first in the list.
    clocks.pass(1min);
    press(QStringLiteral("cash-out"));
    ASSERT_TRUE(waitFor([this] { return topDialog() != nullptr; }));
    typeInto(QStringLiteral("cash-amount"), QStringLiteral("5"));
    typeInto(QStringLiteral("cash-reason"), QStringLiteral("stamps"));
    press(QStringLiteral("cash-save"));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr && movements() == 2; }));
    window->resize(700, 700); // the list entries of the tablet
    // The table gives way to list entries some time after the resize; reading sooner would still
    // find the wide layout.
    ASSERT_TRUE(waitFor([this] {
        return find(QStringLiteral("shift-screen"))->findChildren<app::ThemedText*>().size() > 0 &&
            !findOrNull(QStringLiteral("shift-movements-table"));
    }));
    QStringList reasons;
    // Collects the two reasons in the order of the object tree, which stands for their order on
    // the page. Hidden texts are skipped.
    for (auto* shown : find(QStringLiteral("shift-screen"))->findChildren<app::ThemedText*>()) {
        if (!shown->isVisibleTo(window.get()))
            continue;
        if (shown->text() == QStringLiteral("stamps") ||
            shown->text() == QStringLiteral("change float"))
            reasons << shown->text();
    }
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("stamps"), QStringLiteral("change float")}));
}

// Both cases run on one till, and the clock is not turned back. The offline case therefore has to
// come last, or the limit would reach the other one too.
TEST_F(CashDialogTest, RefusalsKeepTheDialogOpenWithItsTexts)
{
    const struct {
        const char* what;
        bool otherCashier; // else offline beyond the limit
        QString message;
    } cases[] = {
        {"another cashier without shifts.manage", true, l.apiErrorNotShiftOwner()},
        {"offline beyond the limit", false, l.tillOfflineLimit()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherCashier)
            signIn(till::secondCashierId);
        else
            clocks.pass(72h);
        openCashIn();
        typeInto(QStringLiteral("cash-amount"), QStringLiteral("20"));
        typeInto(QStringLiteral("cash-reason"), QStringLiteral("float"));
        press(QStringLiteral("cash-save"));
        ASSERT_TRUE(waitFor([this] { return !dialogError().isEmpty(); }));
        EXPECT_EQ(dialogError(), c.message);
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("cash-reason"))->text(), QStringLiteral("float"));
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("cash-save"))->isEnabled());
        EXPECT_EQ(movements(), 0);
        // The dialog and the page go before the next round, because openCashIn builds a new page
        // and the names would otherwise be found twice.
        delete topDialog();
        delete find(QStringLiteral("shift-screen"));
        // The cashier who owns the shift is back for the offline case, so that it is refused for
        // the limit and not for the person.
        signIn(till::cashierId);
    }
}

// The drawer holds the opening 50.00: taking out more is refused, naming what it holds, unless a
// manager approves with their PIN.
TEST_F(CashDialogTest, ACashOutBeyondTheDrawerNeedsAManager)
{
    show();
    // Leaves the dialog as it is after the press, so each caller can wait for what it expects: the
    // approval or the end of the dialog.
    const auto cashOut = [this](const char* amount) {
        press(QStringLiteral("cash-out"));
        ASSERT_TRUE(waitFor([this] { return topDialog() != nullptr; }));
        typeInto(QStringLiteral("cash-amount"), QString::fromLatin1(amount));
        typeInto(QStringLiteral("cash-reason"), QStringLiteral("bank"));
        press(QStringLiteral("cash-save"));
    };
    // Null when there is no dialog or when another one, such as the cash dialog, is on top.
    const auto approval = [this] { return qobject_cast<app::ApprovalDialog*>(topDialog()); };
    cashOut("500");
    ASSERT_TRUE(waitFor([&] { return approval() != nullptr; }));
    // Refusing the approval leads back to the cash dialog, which stays open and keeps what was
    // typed.
    static_cast<app::ScreenDialog*>(topDialog())->reject();
    // The approval must be gone, the cash dialog on top and its button enabled again; only then is
    // the attempt over.
    ASSERT_TRUE(waitFor([&] {
        return !approval() && topDialog() &&
            find<QPushButton>(QStringLiteral("cash-save"))->isEnabled();
    }));
    EXPECT_EQ(dialogError(), l.cashOutOverDrawer(QStringLiteral("50.00")));
    EXPECT_EQ(movements(), 0);

    // All of it needs nobody.
    typeInto(QStringLiteral("cash-amount"), QStringLiteral("50"));
    press(QStringLiteral("cash-save"));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    // A cash out is stored as a positive amount, so the sum is 5000 and not -5000.
    EXPECT_EQ(number("SELECT sum(amount) FROM cash_movements"), 5000);

    // Now the drawer should be empty: a manager lets a cent more go.
    cashOut("0.01");
    ASSERT_TRUE(waitFor([&] { return approval() != nullptr; }));
    // The message already stands in the cash dialog while the approval is open, with the 0.00 left
    // after the first cash out.
    EXPECT_EQ(dialogError(), l.cashOutOverDrawer(QStringLiteral("0.00")));
    chooseApprover(till::managerId);
    typeInto(QStringLiteral("approval-pin"), QString::fromLatin1(till::managerPin));
    pressEnter();
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    // 5000 and the approved cent.
    EXPECT_EQ(number("SELECT sum(amount) FROM cash_movements"), 5001);
    // The manager is recorded with the cent, for the server and for the shift's list.
    EXPECT_EQ(text("SELECT group_concat(staff_id || ':' || ifnull(approver_id, '-'), ' ') FROM "
                   "(SELECT * FROM cash_movements ORDER BY amount)"),
              "u-cashier:u-manager u-cashier:-");
    EXPECT_EQ(text("SELECT group_concat(staff_id || ':' || ifnull(approver_id, '-'), ' ') FROM "
                   "(SELECT * FROM outbox WHERE type = 'cash.moved' ORDER BY seq)"),
              "u-cashier:- u-cashier:u-manager");
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("movement-approver")); }));
    EXPECT_EQ(find<app::ThemedText>(QStringLiteral("movement-approver"))->text(),
              l.approvedBy(QStringLiteral("Amina Odhiambo")));
    // Searches the whole page by name, so a second approver line would be found as well.
    EXPECT_EQ(find(QStringLiteral("shift-screen"))
                  ->findChildren<app::ThemedText*>(QStringLiteral("movement-approver"))
                  .size(),
              1); // the cash out the drawer covered needed nobody
}

TEST_F(CashDialogTest, CancelOrATapOutsideWritesNothing)
{
    // The drawer is on, so an opening by mistake would be recorded and fail the test.
    useHardware(false, true);
    openCashIn();
    const int runsBefore = syncRuns();
    typeInto(QStringLiteral("cash-amount"), QStringLiteral("20"));
    typeInto(QStringLiteral("cash-reason"), QStringLiteral("float"));
    press(QStringLiteral("cash-cancel"));
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    press(QStringLiteral("cash-out"));
    ASSERT_TRUE(waitFor([this] { return topDialog() != nullptr; }));
    // The second way out, a tap beside the dialog, has to write as little as the cancel button.
    static_cast<app::ScreenDialog*>(topDialog())->dismissFromOutside();
    ASSERT_TRUE(waitFor([this] { return topDialog() == nullptr; }));
    // Lets anything still waiting run before the counts are compared, since each of them is
    // expected not to have changed.
    QCoreApplication::processEvents();
    EXPECT_EQ(movements(), 0);
    EXPECT_EQ(syncRuns(), runsBefore);
    EXPECT_EQ(recorder->drawerOpenings, 0);
}

} // namespace
} // namespace pos::test
