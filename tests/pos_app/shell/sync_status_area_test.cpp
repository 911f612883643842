// The sync indicator's summary of the status, its one accessible button, and the details sheet
// that follows the status while it is open and closes like any bottom sheet.
#include "pos_app/screens/common/dialog_placement.h"
#include "pos_app/shell/sync_status_area.h"
#include "pos_app/ui/va_status_pill.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTest>
#include <gmock/gmock.h>

#include <functional>

namespace pos::test {
namespace {

using namespace std::chrono_literals;
using app::SyncGlyph;
using app::SyncStatus;
using app::VaTone;

// The order of the arguments matters: pending comes before held, both plain integers, so counts(5,
// 2, true) means five waiting, two held and offline. The last sync, next attempt and till stay at
// their defaults, and tests that need them set them afterwards.
SyncStatus counts(std::int64_t pending, std::int64_t held, bool offline, bool syncing = false)
{
    SyncStatus status;
    status.pending = pending;
    status.held = held;
    status.offline = offline;
    status.syncing = syncing;
    return status;
}

// Pins the order in which describe() decides. Syncing wins over held records (2 pending and 4 held
// still read "Syncing…"), held wins over offline (5 pending, 2 held, offline gives "2 held for
// review"), and offline wins over a plain pending count. Synced needs nothing pending.
TEST(SyncStatusArea, DescribeTakesTheFirstRowThatApplies)
{
    EnglishLocale locale;
    const auto l = english();
    struct Case {
        const char* name;
        SyncStatus status;
        SyncGlyph glyph;
        QString text;
        VaTone tone;
    };
    // Each row but the last two also meets the condition of a lower one, so swapping two checks in
    // describe() changes a result here. The 12345 row also fixes that the count is written without
    // a thousands separator.
    const Case cases[] = {
        {"syncing with 4 held", counts(2, 4, false, true), SyncGlyph::syncing, "Syncing…",
         VaTone::info},
        {"2 held while offline", counts(5, 2, true), SyncGlyph::held, "2 held for review",
         VaTone::danger},
        {"offline with 7 pending", counts(7, 0, true), SyncGlyph::offline, "Offline, 7 to sync",
         VaTone::warning},
        {"online with nothing pending", counts(0, 0, false), SyncGlyph::synced, "Synced",
         VaTone::success},
        {"online with 12345 pending", counts(12345, 0, false), SyncGlyph::pending, "12345 to sync",
         VaTone::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::SyncStatusArea::describe(l, c.status),
                  (app::SyncSummary{c.glyph, c.text, c.tone}));
    }
}

class SyncStatusAreaTest : public StatusTest {
protected:
    app::SyncStatusArea* showArea()
    {
        auto* area = window.hold(new app::SyncStatusArea(providers));
        return area;
    }
    QDialog* sheet() { return window.window().findChild<QDialog*>("sync-details"); }
    // Gives nullopt both for a text that does not exist and for one that is hidden, so a test can
    // state "this row is not shown" in one comparison. The sheet must be open, since sheet() is
    // dereferenced without a check.
    std::optional<QString> sheetText(const char* name)
    {
        auto* text = sheet()->findChild<app::ThemedText*>(name);
        // Visibility is asked relative to the sheet, so the answer depends on the row and its
        // parents inside the sheet, not on whether the window itself is on screen.
        if (!text || !text->isVisibleTo(sheet()))
            return std::nullopt;
        return text->text();
    }

    // What the screen shows of the window, where the sheet lies.
    QRect shownHost()
    {
        // The sheet is a dialog with its geometry in screen coordinates, so the window's rectangle
        // is mapped to global ones before the two are compared.
        const QRect host(window.window().mapToGlobal(QPoint(0, 0)), window.window().size());
        return app::dialogRoom(host, window.window().screen()->availableGeometry());
    }

    ScreenWindow window{{900, 700}};
};

TEST_F(SyncStatusAreaTest, IsOneButtonNamedSyncStatusWhoseValueIsTheText)
{
    auto* area = showArea();
    setStatus(counts(7, 0, true));
    EXPECT_EQ(area->objectName(), "sync-status");
    EXPECT_EQ(area->text(), "Offline, 7 to sync");
    EXPECT_EQ(area->tone(), VaTone::warning);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(area);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), l.syncStatusLabel());
    EXPECT_EQ(accessible->text(QAccessible::Value), "Offline, 7 to sync");
    // The icon and text inside must not surface as accessible children, or a screen reader would
    // meet more than the one button.
    EXPECT_EQ(accessible->childCount(), 0);
}

TEST_F(SyncStatusAreaTest, AnotherLanguageRetellsTheStatusAtOnce)
{
    auto* area = showArea();
    setStatus(counts(0, 0, false));
    ASSERT_EQ(area->text(), "Synced");
    area->setLocale(QLocale(QStringLiteral("fr")));
    // The event is sent by hand and synchronously, so the French text must be in place when
    // sendEvent returns, with no new status and no event loop turn in between.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(area, &change);
    EXPECT_EQ(area->text(), QStringLiteral("Synchronisé"));
}

TEST_F(SyncStatusAreaTest, TheSheetShowsTheDetailsAndFollowsTheStatus)
{
    auto* area = showArea();
    // No status has been set yet, so the first block checks what the sheet shows for the default
    // one: zero counts, no last sync and no next attempt.
    area->click();
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheetText("sync-connection"), "Online");
    EXPECT_EQ(sheetText("sync-waiting"), "0");
    EXPECT_EQ(sheetText("sync-held"), "0");
    EXPECT_EQ(sheetText("sync-last"), "Never"); // a till that never synced
    EXPECT_EQ(sheetText("sync-next"), std::nullopt);
    EXPECT_FALSE(sheet()->findChild<QWidget*>("sync-held-help")->isVisibleTo(sheet()));

    // A failed run: offline, two held, a next attempt; the open sheet follows.
    const app::DateTime next = app::DateTime(1772359500s);
    // Three waiting, two held and offline at once: the connection row says "Offline" while the
    // pill says "2 held for review", because the pill follows the same order as the indicator,
    // where held comes before offline.
    SyncStatus failed = counts(3, 2, true);
    failed.nextAttempt = next;
    setStatus(failed);
    EXPECT_EQ(sheetText("sync-connection"), "Offline");
    EXPECT_EQ(sheetText("sync-waiting"), "3");
    EXPECT_EQ(sheetText("sync-held"), "2");
    EXPECT_EQ(sheetText("sync-next"), app::syncTimeText(l, next));
    EXPECT_TRUE(sheet()->findChild<QWidget*>("sync-held-help")->isVisibleTo(sheet()));
    auto* pill = sheet()->findChild<app::VaStatusPill*>("sync-pill");
    ASSERT_TRUE(pill);
    EXPECT_EQ(pill->label(), "2 held for review");
    EXPECT_EQ(pill->tone(), VaTone::danger);

    // A clean run clears the next attempt.
    SyncStatus clean;
    // The same moment is reused as the last sync, so one known time serves both rows. The next
    // attempt is left unset, which must hide its row again rather than leave the old time
    // standing.
    clean.lastSync = next;
    setStatus(clean);
    EXPECT_EQ(sheetText("sync-next"), std::nullopt);
    EXPECT_EQ(sheetText("sync-last"), app::syncTimeText(l, next));
    // Both sides of the comparison above come from syncTimeText, so two empty strings would pass
    // it; this rules that out.
    EXPECT_THAT(sheetText("sync-last")->toStdString(), ::testing::Not(::testing::IsEmpty()));
}

TEST_F(SyncStatusAreaTest, TheSheetSitsAtTheWindowsBottomAtMost560Wide)
{
    showArea()->click();
    QDialog* open = sheet();
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->windowFlags() & Qt::FramelessWindowHint);
    // Modal by the veil over the window, which takes the window's presses and keys.
    auto* veil = window.window().findChild<QWidget*>("dialog-barrier");
    ASSERT_TRUE(veil);
    EXPECT_TRUE(veil->isVisible());
    EXPECT_EQ(veil->geometry(), window.window().rect());
    // The window is 900 wide, so the cap decides the width here and not the window.
    EXPECT_EQ(open->width(), 560);
    const QRect host = shownHost();
    EXPECT_EQ(open->geometry().bottom(), host.bottom());
    EXPECT_EQ(open->geometry().center().x(), host.center().x());
    EXPECT_LE(open->height(), host.height());
}

// The sheet closes like any bottom sheet: a press on the window around it, or Escape, whether
// the sheet or the window it veils has the keys (no window manager may have activated it).
TEST_F(SyncStatusAreaTest, APressOutsideOrEscapeClosesTheSheet)
{
    // One area serves all three rounds, so each round also proves that the sheet opens again after
    // it was closed in a different way.
    auto* area = showArea();
    const std::vector<std::pair<const char*, std::function<void()>>> closings{
        {"a press outside",
         [this] {
             // The point is in the veil's own coordinates: its top left corner, clear of the sheet
             // at the bottom centre.
             QTest::mouseClick(window.window().findChild<QWidget*>("dialog-barrier"),
                               Qt::LeftButton, {}, QPoint(5, 5));
         }},
        {"Escape in the sheet", [this] { QTest::keyClick(sheet(), Qt::Key_Escape); }},
        {"Escape where the window has the keys",
         [this] {
             QTest::keyClick(window.window().findChild<QWidget*>("dialog-barrier"), Qt::Key_Escape);
         }},
    };
    for (const auto& [how, close] : closings) {
        SCOPED_TRACE(how);
        area->click();
        ASSERT_TRUE(sheet() && sheet()->isVisible());
        close();
        // An object given to deleteLater stays findable as a child until its DeferredDelete event
        // is delivered, and processEvents outside an event loop does not deliver those. Without
        // this line the lookups below could still find the closed sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_EQ(window.window().findChild<QWidget*>("dialog-barrier"), nullptr);
    }
}

TEST_F(SyncStatusAreaTest, OneSheetAtATime)
{
    auto* area = showArea();
    QDialog* first = area->openSheet();
    EXPECT_EQ(area->openSheet(), first);
    // The click is called on the area directly, so the veil, which would catch a real mouse press,
    // does not hide a second opening from the test.
    area->click();
    EXPECT_EQ(window.window().findChildren<QDialog*>("sync-details").size(), 1);
    EXPECT_EQ(window.window().findChildren<QWidget*>("dialog-barrier").size(), 1);
}

// On a window shorter than the details the sheet takes the window's height and scrolls; details
// that grow while it is open (a run held two sales) keep it inside the window.
TEST_F(SyncStatusAreaTest, TheSheetStaysInsideAShortWindow)
{
    window.window().resize(760, 420);
    showArea()->click();
    // Both conditions are needed: a sheet can lie inside the window and still float above its
    // bottom edge. The sheet and the window are measured anew at each call, so the check holds
    // after a resize.
    const auto inside = [this] {
        const QRect host = shownHost();
        return host.contains(sheet()->frameGeometry()) &&
            sheet()->geometry().bottom() == host.bottom();
    };
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(inside()) << "opened";
    setStatus(counts(3, 2, true));
    // Lets posted layout requests run, so that the geometry is measured after the help text has
    // made the details taller.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet()->findChild<QWidget*>("sync-held-help")->isVisibleTo(sheet()));
    EXPECT_TRUE(inside()) << "grown while open";
    window.window().resize(700, 360);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inside()) << "the window made smaller";
}

TEST_F(SyncStatusAreaTest, OfflineWorksNamesTheTillsOwnLimit)
{
    app::TillStatus till;
    // Chosen to differ from the 72 hours that the banner tests get without a limit of their own;
    // it must arrive in the sentence as the whole number 48.
    till.limit = 48h;
    SyncStatus limited;
    limited.till = till;
    setStatus(limited);
    showArea()->click();
    auto* works = sheet()->findChild<QWidget*>("sync-offline-works");
    ASSERT_TRUE(works);
    EXPECT_THAT(
        works->findChildren<app::ThemedText*>(),
        ::testing::Contains(::testing::Property(&app::ThemedText::text, l.syncOfflineWorks(48))));
}

} // namespace
} // namespace pos::test
