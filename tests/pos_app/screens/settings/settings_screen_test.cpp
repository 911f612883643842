// The settings hub on the seeded till: the till and sync facts, sync now and sign out, and the
// device sections in the sidebar or as pages of their own; and the Z report summary.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/platform/first_outcome.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/screen_parts.h"
#include "pos_app/screens/settings/settings_facts.h"
#include "pos_app/screens/settings/settings_screen.h"
#include "pos_app/screens/shift/z_report_summary.h"
#include "pos_app/shell/installed_screen_parts.h"
#include "pos_app/state/pos_state.h"
#include "pos_app/state/staff_session.h"
#include "pos_app/state/sync_controller.h"
#include "pos_app/ui/page_stack.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/json.h"
#include "tests/support/till_fixture.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace pos::test {
namespace {

using namespace std::chrono_literals;

// A part that stands for another area's screen, named by its key.
app::ScreenPartFactory namedPart(const QString& key)
{
    // The key is captured by value because the factory is kept and called long after the argument
    // is gone. The part is a bare widget owned by the parent it is given, and its object name is
    // all the tests look at: the scanner part is found as "part-scanner-settings".
    return [key](app::Providers&, QWidget* parent) {
        auto* part = new QWidget(parent);
        part->setObjectName(QStringLiteral("part-") + key);
        return part;
    };
}

class SettingsScreenTest : public TillTest {
protected:
    SettingsScreenTest() : l(app::AppLocalizations::of(window.get()))
    {
        // show() and the Z summary tests add their widgets through window->layout(), which is null
        // until this layout is installed.
        new QVBoxLayout(window.get());
        app::ScreenParts parts = app::shellScreenParts();
        for (const char* key :
             {app::screen_part::printerSettings, app::screen_part::scannerSettings,
              app::screen_part::languageSettings, app::screen_part::displaySettings,
              app::screen_part::managerArea})
            parts.byKey[QString::fromLatin1(key)] = namedPart(QString::fromLatin1(key));
        providers.overrideWith(
            app::screenPartsProvider,
            app::Provider<app::ScreenParts>([parts](app::Ref) { return parts; }));
    }

    // The hub as the first page of a page stack, as the shell holds it.
    app::PageStack* show(int width)
    {
        // The width is set before the hub is built, as it decides the form: at 1280 the tests find
        // the sidebar, at 700 the entries that open pages.
        window->resize(width, 700);
        auto* stack = new app::PageStack(new app::SettingsScreen(providers));
        window->layout()->addWidget(stack);
        QCoreApplication::processEvents();
        return stack;
    }

    QStringList figureValues(const QString& holder)
    {
        // Collects the values of the figures below the holder, at any depth, leaving out hidden
        // ones. An empty list therefore means no visible figure, while a visible figure without a
        // value still adds an empty string.
        QStringList values;
        for (auto* row : find(holder)->findChildren<app::Figure*>()) {
            if (row->isVisibleTo(window.get()))
                values << row->valueText();
        }
        return values;
    }

    std::optional<bool> syncNowEnabled()
    {
        // Three answers are kept apart: enabled, disabled and no button. A missing button equals
        // neither true nor false, so a wait for either state can't pass before the button is
        // there.
        auto* button = findOrNull<QPushButton>(QStringLiteral("sync-now"));
        return button ? std::optional<bool>(button->isEnabled()) : std::nullopt;
    }

    app::AppLocalizations l;
};

TEST_F(SettingsScreenTest, TheTillFactsWaitForTheDeviceValuesAndKeepEmptyBrackets)
{
    // The device values hang on this gate: the provider's coroutine stops at co_await until the
    // test reports an outcome, which makes the waiting state last long enough to be checked.
    const auto gate = app::FirstOutcome<bool>::make();
    providers.overrideWith(
        app::deviceInfoProvider, app::FutureProvider<Json>([gate](app::Ref) -> QCoro::Task<Json> {
            co_await *gate;
            co_return Json{{"device", {{"name", "Till 1"}, {"receipt_prefix", "T1"}}},
                           {"register", {{"name", "Front"}}},
                           {"location", nullptr},
                           {"server_url", {{"url", "https://pos.example"}}}};
        }));
    show(700);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("settings-till-facts")); }));
    EXPECT_TRUE(figureValues(QStringLiteral("settings-till-facts")).isEmpty());
    // The sync facts don't depend on the device values, so they are already filled in while the
    // till facts are still empty.
    EXPECT_EQ(figureValues(QStringLiteral("settings-sync-facts")),
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), l.never()}));

    gate->report(true);
    ASSERT_TRUE(
        waitFor([this] { return !figureValues(QStringLiteral("settings-till-facts")).isEmpty(); }));
    // The name and the receipt prefix are joined as "Till 1 (T1)". The null location keeps its row
    // with an empty value, so the rows after it don't move up. The last value is not from the Json
    // above.
    EXPECT_EQ(figureValues(QStringLiteral("settings-till-facts")),
              (QStringList{QStringLiteral("Till 1 (T1)"), QStringLiteral("Front"), QString(),
                           QStringLiteral("https://pos.example"), QStringLiteral("2.3.1+233")}));
}

TEST(SettingsFacts, TheLastSyncOfAnEarlierDayShowsItsDate)
{
    const app::AppLocalizations l = app::lookupAppLocalizations(QLocale(QStringLiteral("en")));
    // Both clocks start from the same millisecond, so they fall on the same day in whatever time
    // zone the test runs. The expected time is converted to local time for the same reason.
    const app::DateTime synced{std::chrono::milliseconds(till::serverMs)};
    const app::WallTime sameMoment{std::chrono::milliseconds(till::serverMs)};
    const QString time =
        QLocale(QStringLiteral("en"))
            .toString(QDateTime::fromMSecsSinceEpoch(till::serverMs).toLocalTime().time(),
                      QLocale::ShortFormat);
    EXPECT_EQ(app::lastSyncText(l, std::nullopt, sameMoment), l.never());
    EXPECT_EQ(app::lastSyncText(l, synced, sameMoment), time);
    const QString threeDaysLater = app::lastSyncText(l, synced, sameMoment + 72h);
    EXPECT_TRUE(threeDaysLater.endsWith(time));
    // The text must end with the time and be more than five characters longer, which leaves room
    // for a date without fixing its form. With a time of 7 characters, the whole must have at
    // least 13.
    EXPECT_GT(threeDaysLater.size(), time.size() + 5) << threeDaysLater.toStdString();
}

TEST_F(SettingsScreenTest, SyncNowIsManualAndWaitsForTheRunningSync)
{
    show(700);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sync-now")); }));
    // A failed run puts the next attempt in the future: an ordinary call then does nothing.
    server.fault(FakeAnswer::error(503, "unavailable"), QStringLiteral("device/bootstrap"), 1);
    auto& controller = providers.notifier(app::syncControllerProvider);
    awaitTask(controller.syncNow());
    // The count after the failed run is the baseline. The ordinary call must leave it as it is,
    // and the press of the button must raise it by exactly one.
    const int afterFailure = syncRuns();
    awaitTask(controller.syncNow());
    EXPECT_EQ(syncRuns(), afterFailure);

    // The held answer keeps the run open until releaseHeld(), so the disabled button can be seen.
    // It is an error as well, which shows that the button comes back after a failed run too.
    server.fault(FakeAnswer::error(503, "unavailable").held(), QStringLiteral("device/bootstrap"),
                 1);
    // The press must wait for this, since a disabled button ignores clicks and no run would start.
    ASSERT_TRUE(waitFor([this] { return syncNowEnabled() == true; }));
    press(QStringLiteral("sync-now"));
    ASSERT_TRUE(waitFor([this] { return syncNowEnabled() == false; }));
    ASSERT_TRUE(waitFor([&] { return syncRuns() == afterFailure + 1; }));
    server.releaseHeld();
    EXPECT_TRUE(waitFor([this] { return syncNowEnabled() == true; }));
}

TEST_F(SettingsScreenTest, SignOutOnlyWhileSomeoneIsSignedIn)
{
    show(700);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sync-now")); }));
    EXPECT_FALSE(findOrNull(QStringLiteral("sign-out")));
    // The session is set directly, without the PIN step, because only the hub's reaction to it
    // matters here. After the press the session must be gone at once, while the button may take a
    // few events to disappear.
    providers.notifier(app::staffSessionProvider)
        .setState(app::StaffSession{till::cashierId, "Grace", "cashier", std::nullopt});
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("sign-out")); }));
    press(QStringLiteral("sign-out"));
    EXPECT_FALSE(providers.read(app::staffSessionProvider));
    EXPECT_TRUE(waitFor([this] { return !findOrNull(QStringLiteral("sign-out")); }));
}

TEST_F(SettingsScreenTest, TheDesktopSidebarShowsASectionInPlace)
{
    app::PageStack* stack = show(1280);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("settings-sidebar")); }));
    EXPECT_TRUE(findOrNull(QStringLiteral("settings-panel-overview")));
    EXPECT_TRUE(findOrNull(QStringLiteral("settings-overview")));
    press(QStringLiteral("settings-section-scanner"));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("settings-panel-scanner")); }));
    EXPECT_TRUE(findOrNull(QStringLiteral("part-scanner-settings")));
    // The section replaced the panel beside the sidebar, so the stack still holds the hub alone.
    // The manager tools are pushed as a page even at this width, which takes the depth to 2.
    EXPECT_EQ(stack->depth(), 1);
    press(QStringLiteral("manager-tools"));
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("part-manager-area"));
}

TEST_F(SettingsScreenTest, TheTabletOpensASectionAsAPageAndComesBack)
{
    app::PageStack* stack = show(700);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("settings-entry-scanner")); }));
    EXPECT_FALSE(findOrNull(QStringLiteral("settings-sidebar")));
    press(QStringLiteral("settings-entry-scanner"));
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("part-scanner-settings"));
    // back() returns true because a page was above the hub, and the entries can be found again
    // afterwards.
    EXPECT_TRUE(stack->back());
    EXPECT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("settings-entry-scanner")); }));
    press(QStringLiteral("manager-tools"));
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("part-manager-area"));
}

// The hub's own device pages: pushed on a tablet they offer the way back; shown in place on the
// desktop there is nothing to go back to.
TEST_F(SettingsScreenTest, APagePushedFromTheHubHasABackArrowThatReturnsToTheHub)
{
    // Puts the shell's own parts back in place of the fixture's named ones, which are bare widgets
    // without a back button.
    providers.overrideWith(app::screenPartsProvider, app::Provider<app::ScreenParts>([](app::Ref) {
                               return app::shellScreenParts();
                           }));
    for (const char* section : {"display", "language"}) {
        SCOPED_TRACE(section);
        app::PageStack* stack = show(700);
        const QString entry = QStringLiteral("settings-entry-") + QLatin1String(section);
        ASSERT_TRUE(waitFor([&] { return findOrNull(entry); }));
        press(entry);
        ASSERT_EQ(stack->depth(), 2);
        auto* back = stack->top()->findChild<QAbstractButton*>(QStringLiteral("page-back"));
        ASSERT_TRUE(back);
        EXPECT_TRUE(waitFor([&] { return back->isVisibleTo(window.get()); }));
        back->click();
        EXPECT_EQ(stack->depth(), 1);
        // The old stack has to go before the next pass, or the search by name could find the
        // entries of the hub left in the window.
        delete stack;
    }

    app::PageStack* desktop = show(1280);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("settings-sidebar")); }));
    press(QStringLiteral("settings-section-display"));
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("display-settings")); }));
    // Lets events that are still pending run before the arrow is checked. The button exists here
    // as well and is only hidden, so the test asks for its visibility and not for its absence.
    QCoreApplication::processEvents();
    auto* back = desktop->findChild<QAbstractButton*>(QStringLiteral("page-back"));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isVisibleTo(window.get()));
}

// The Z report of a shift with the given variance: 50.00 expected.
app::ClosedShift closedWith(std::int64_t variance)
{
    // Amounts are in hundredths: 3000 shows as 30.00. The opening 2000 and the net sales of 3000
    // make the expected 5000, and a variance of -1 gives 4999 beside it, so the figures of the
    // report always agree with each other.
    core::ShiftSummary summary;
    summary.openingCash = 2000;
    summary.saleCount = 3;
    summary.netSales = 3000;
    summary.expectedCash = 5000;
    return {"Z1-000004", core::ZReport{summary, 5000 + variance, variance}};
}

TEST_F(SettingsScreenTest, TheZSummaryMarksAnyDifference)
{
    // No difference, and the smallest one in each direction: a single hundredth too much or too
    // little must already be emphasised.
    for (const std::int64_t variance : {0, 1, -1}) {
        SCOPED_TRACE(variance);
        window->resize(1024, 700);
        auto* summary = new app::ZReportSummary(providers, closedWith(variance));
        window->layout()->addWidget(summary);
        ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("z-difference")); }));
        auto* difference = find<app::Figure>(QStringLiteral("z-difference"));
        EXPECT_EQ(difference->emphasised(), variance != 0);
        QStringList sales;
        for (auto* row : find(QStringLiteral("z-sales"))->findChildren<app::Figure*>())
            sales << row->labelText() + QLatin1Char('=') + row->valueText();
        EXPECT_EQ(sales,
                  (QStringList{l.shiftSales() + QStringLiteral("=3"),
                               l.shiftNetSales() + QStringLiteral("=30.00"),
                               l.shiftReturns(0) + QStringLiteral("=0.00"),
                               l.shiftVoids(0) + QStringLiteral("=0.00")}));
        // Without this the next pass could find the figures of the previous summary under the same
        // names.
        delete summary;
    }
}

TEST_F(SettingsScreenTest, TheZSummaryWithoutAPrinterSaysSo)
{
    window->resize(1024, 700);
    auto* summary = new app::ZReportSummary(providers, closedWith(0));
    window->layout()->addWidget(summary);
    ASSERT_TRUE(waitFor([this] { return findOrNull(QStringLiteral("z-print")); }));
    press(QStringLiteral("z-print"));
    EXPECT_TRUE(
        waitFor([this] { return app::SnackBar::of(window.get())->message() == l.noPrinter(); }));
    // The missing printer is only told in the snack bar; the button stays, so printing can be
    // tried again.
    EXPECT_TRUE(findOrNull(QStringLiteral("z-print")));
}

} // namespace
} // namespace pos::test
