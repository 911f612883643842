// Where the main window opens: the stored record and the start-up placement rules.
#include "pos_app/platform/window_placement.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <climits>

namespace pos::app {
namespace {

WindowPlacement stored(QRect normal, std::int32_t showCmd = WindowPlacement::showNormal,
                       std::int32_t flags = 0)
{
    WindowPlacement placement;
    placement.normal = normal;
    placement.showCmd = showCmd;
    placement.flags = flags;
    return placement;
}

// A 1920 x 1080 screen with a 40-pixel task bar at the bottom.
const ScreenArea wide{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
// This screen begins at x = 1920, where `wide` ends, and has no task bar, so a rectangle at x =
// 2000 lies on it alone.
const ScreenArea secondWide{{1920, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
const ScreenArea small{{0, 0, 900, 700}, {0, 0, 900, 680}};

// The rectangle the window has before it is placed. Its corner at (10, 10) matches no centred or
// stored result, so a case that expects it proves the window was left where it was. Its size also
// feeds the first start: 1280 x 720 in the 1920 x 1040 work area gives x = (1920 - 1280) / 2 = 320
// and y = (1040 - 720) / 2 = 160.
constexpr QRect created{10, 10, 1280, 720};

// No record stands for a first start. `geometry` and `showCmd` are what the plan must give, not
// what was stored; in `showCmd` 1 is normal, 2 minimized and 3 maximized.
struct PlacementCase {
    const char* name;
    std::optional<QByteArray> record;
    std::vector<ScreenArea> screens;
    QRect geometry;
    std::int32_t showCmd;
    QSize minimumSize;
};

// Overwrites one 32-bit little-endian field in a copy, so the caller's record stays intact.
// Nothing checks `index`: a record of 44 bytes has the fields 0 to 10. Field 0 is the length, 7
// the left side and 9 the right side, at byte 4 * 9 = 36.
QByteArray withField(QByteArray record, int index, std::int32_t value)
{
    qToLittleEndian(value, record.data() + 4 * index);
    return record;
}

TEST(WindowPlacement, StartUpPlacementFollowsTheStoredRecordAndTheScreens)
{
    const QByteArray valid = stored({100, 100, 800, 600}).encode();
    // Two cases worked out: 1320 + 800 = 2120 passes the right edge at 1920 by 200, so x becomes
    // 1120. A work area of 900 x 680 cannot hold 1280 x 720, so the window opens maximized and the
    // minimum width drops from 960 to 900. A record of the wrong length counts as no record and
    // centres the window, while a readable one with an unusable rectangle keeps `created`.
    const PlacementCase cases[] = {
        {"first start: centred in the work area",
         std::nullopt,
         {wide},
         {320, 160, 1280, 720},
         1,
         {960, 600}},
        {"stored placement applied as it was", valid, {wide}, {100, 100, 800, 600}, 1, {960, 600}},
        {"hanging over the right edge: pulled left",
         stored({1320, 100, 800, 600}).encode(),
         {wide},
         {1120, 100, 800, 600},
         1,
         {960, 600}},
        {"wider than the work area: work width at its left",
         stored({300, 50, 2500, 600}).encode(),
         {wide},
         {0, 50, 1920, 600},
         1,
         {960, 600}},
        {"maximized stays maximized",
         stored({100, 100, 800, 600}, 3).encode(),
         {wide},
         {100, 100, 800, 600},
         3,
         {960, 600}},
        {"minimized after maximized opens maximized",
         stored({100, 100, 800, 600}, 2, WindowPlacement::restoreToMaximized).encode(),
         {wide},
         {100, 100, 800, 600},
         3,
         {960, 600}},
        {"minimized opens normal",
         stored({100, 100, 800, 600}, 2).encode(),
         {wide},
         {100, 100, 800, 600},
         1,
         {960, 600}},
        {"on a screen no longer attached: created rectangle kept",
         stored({4000, 100, 800, 600}).encode(),
         {wide},
         {10, 10, 1280, 720},
         1,
         {960, 600}},
        {"rectangle without area: created rectangle kept",
         stored({100, 100, 0, 600}).encode(),
         {wide},
         {10, 10, 1280, 720},
         1,
         {960, 600}},
        {"43 bytes: centred", valid.left(43), {wide}, {320, 160, 1280, 720}, 1, {960, 600}},
        {"45 bytes: centred", valid + '\0', {wide}, {320, 160, 1280, 720}, 1, {960, 600}},
        {"length field 43: centred",
         withField(valid, 0, 43),
         {wide},
         {320, 160, 1280, 720},
         1,
         {960, 600}},
        {"small work area: maximized, minimum the work area",
         std::nullopt,
         {small},
         {0, 0, 900, 680},
         3,
         {900, 600}},
        {"stored on the second screen",
         stored({2000, 100, 800, 600}).encode(),
         {wide, secondWide},
         {2000, 100, 800, 600},
         1,
         {960, 600}},
        {"no screen: the defaults", valid, {}, created, 1, {960, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlacementPlan plan = planPlacement(c.record, false, created, c.screens);
        EXPECT_EQ(plan.geometry, c.geometry);
        // What is saved has to be the corrected rectangle, or the next start would begin from the
        // stale one.
        EXPECT_EQ(plan.saved.normal, c.geometry);
        EXPECT_EQ(plan.saved.showCmd, c.showCmd);
        // Holds for the minimized record with `restoreToMaximized` too: the plan turns that flag
        // into `showCmd` 3 and does not carry it on.
        EXPECT_EQ(plan.saved.flags, 0);
        EXPECT_EQ(plan.minimumSize, c.minimumSize);
        EXPECT_FALSE(plan.fullScreenScreen);
    }
}

TEST(WindowPlacement, FullScreenCoversTheScreenOfTheStoredPlacement)
{
    const auto plan =
        planPlacement(stored({2000, 100, 800, 600}, 3).encode(), true, created, {wide, secondWide});
    // The screen is given as an index into the list passed in; x = 2000 falls in the second one,
    // hence 1.
    EXPECT_EQ(plan.fullScreenScreen, std::optional<std::size_t>(1));
    EXPECT_EQ(plan.saved.normal, QRect(2000, 100, 800, 600)) << "where leaving full screen returns";
    EXPECT_TRUE(plan.saved.maximized());
}

TEST(WindowPlacement, RecordKeepsTheWindowsLayout)
{
    // The negative left side shows that the fields are signed. Right is -50 + 800 = 750 and bottom
    // 20 + 600 = 620, one more than QRect::right() and QRect::bottom() return.
    WindowPlacement placement = stored({-50, 20, 800, 600}, 3);
    placement.minPosition = {-32000, -32000};
    const QByteArray record = placement.encode();
    // Has to stop the test on failure, because the read at offset 40 needs all 44 bytes.
    ASSERT_EQ(record.size(), 44);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(record.constData()), 44);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(record.constData() + 36), 750) << "right, exclusive";
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(record.constData() + 40), 620) << "bottom, exclusive";

    const auto back = WindowPlacement::decode(record);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->normal, placement.normal);
    EXPECT_EQ(back->showCmd, 3);
    EXPECT_EQ(back->minPosition, QPoint(-32000, -32000));
}

// Hostile records: sides reversed, or so far apart that the size passes the integers.
TEST(WindowPlacement, RectangleThatCannotBeOneHasNoArea)
{
    const QByteArray base = stored({0, 0, 10, 10}).encode();
    // The first pair gives a width of 50 - 100 = -50; the second a distance of 4294967295, which
    // no 32-bit signed width can hold.
    for (const auto& [left, right] : {std::pair{100, 50}, std::pair{INT_MIN, INT_MAX}}) {
        SCOPED_TRACE(left);
        const auto record = WindowPlacement::decode(withField(withField(base, 7, left), 9, right));
        // Such a record still decodes; only its rectangle comes out empty, and it must stay so
        // through another `encode()` for the plan to keep `created`.
        ASSERT_TRUE(record);
        EXPECT_TRUE(record->normal.isEmpty());
        EXPECT_EQ(planPlacement(record->encode(), false, created, {wide}).geometry, created);
    }
}

TEST(WindowPlacement, CustomerDisplayGoesToTheFirstScreenOtherThanTheMainWindows)
{
    struct Case {
        std::size_t screens;
        std::size_t main;
        std::optional<std::size_t> display;
    };
    // The lowest free index wins: with three screens it is 1 when the main window is on 0, and 0
    // otherwise.
    for (const Case c : {Case{1, 0, std::nullopt}, Case{2, 0, 1}, Case{2, 1, 0}, Case{3, 0, 1},
                         Case{3, 2, 0}, Case{3, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.screens << " screens, main on " << c.main);
        EXPECT_EQ(otherScreen(c.screens, c.main), c.display);
    }
}

} // namespace
} // namespace pos::app
