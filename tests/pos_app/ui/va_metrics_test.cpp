// The kit's arithmetic: grid columns and rows, bar lengths, the stat card's change line, and
// totality on inputs that would divide by zero or invert a clamp.
#include "pos_app/ui/va_metrics.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace pos::test {
namespace {

using namespace pos::app;
using testing::ElementsAre;

// Inputs that are not finite, for the cases below. In this namespace the name nan hides the C
// library function of the same name.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The column count is the width divided by the minimum, rounded down and held between 1 and 4. The
// gaps of 8 pixels aren't counted there but are taken off the tiles: at 440 there are two columns
// of (440 - 8) / 2 = 216, slightly under the minimum of 220.
TEST(VaGridColumns, TilesFitOneToFourColumnsOfTheMinimumWidth)
{
    struct Case {
        double width;
        int columns;
        double tile;
    } cases[] = {
        {219, 1, 219}, // narrower than one tile: one tile filling the width
        {220, 1, 220},
        {440, 2, 216},
        {1000, 4, (1000 - 3 * 8) / 4.0}, // floor(4.54)
        {2000, 4, (2000 - 3 * 8) / 4.0}, // never more than 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(tileColumns(c.width, 220), c.columns);
        // Takes the expected column count, not the computed one, so a wrong count doesn't also
        // fail the width.
        EXPECT_DOUBLE_EQ(tileWidth(c.width, c.columns), c.tile);
    }
}

// 559 / 280 is just under 2 and gives one column, 560 gives two; 5000 would fit 17 and is held at
// the maximum passed in.
TEST(VaGridColumns, CardsFitOneToMaxColumns)
{
    EXPECT_EQ(cardColumns(559, 280, 3), 1);
    EXPECT_EQ(cardColumns(560, 280, 3), 2);
    EXPECT_EQ(cardColumns(900, 280, 3), 3);
    EXPECT_EQ(cardColumns(5000, 280, 3), 3);
}

// A CardRow here reads as first card, number of cards, empty cells, and whether a gap follows. The
// seventh card stands alone at index 6 with two cells empty, and only the last row has no gap.
TEST(VaGridColumns, SevenCardsInThreeColumnsLeaveTwoEmptyCellsAndNoGapBelowTheLastRow)
{
    EXPECT_THAT(
        cardRows(7, 3),
        ElementsAre(CardRow{0, 3, 0, true}, CardRow{3, 3, 0, true}, CardRow{6, 1, 2, false}));
    EXPECT_THAT(cardRows(6, 3), ElementsAre(CardRow{0, 3, 0, true}, CardRow{3, 3, 0, false}));
    EXPECT_TRUE(cardRows(0, 3).empty());
}

// A value that is not finite counts as 0: no width gives one column, no minimum fits the most.
TEST(VaGridColumns, HostileSizesNeverDivideByZeroNorInvertTheClamp)
{
    // A maximum below 1 still gives one card column, while tiles keep their own limit of 4: 900 /
    // 280 gives 3. In the last row the quotient overflows to infinity and must still end at the
    // most columns.
    struct Case {
        double width;
        double minimum;
        int maxColumns;
        int cards;
        int tiles;
    } cases[] = {
        {0, 280, 3, 1, 1},   {-50, 280, 3, 1, 1},  {900, 0, 3, 3, 4},        {900, -10, 3, 3, 4},
        {900, 280, 0, 1, 3}, {900, 280, -4, 1, 3}, {nan, 280, 3, 1, 1},      {inf, 280, 3, 1, 1},
        {900, nan, 3, 3, 4}, {900, inf, 3, 3, 4},  {1e300, 1e-300, 3, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " / " << c.minimum << " max " << c.maxColumns);
        EXPECT_EQ(cardColumns(c.width, c.minimum, c.maxColumns), c.cards);
        EXPECT_EQ(tileColumns(c.width, c.minimum), c.tiles);
    }
    // Widths stop at 0, as in 10 - 3 * 8 = -14, and a column count of 0 is taken as one.
    EXPECT_EQ(tileWidth(-100, 1), 0);
    EXPECT_EQ(tileWidth(10, 4), 0); // less room than the gaps take
    EXPECT_EQ(tileWidth(100, 0), 100);
    EXPECT_THAT(cardRows(2, 0), ElementsAre(CardRow{0, 1, 0, true}, CardRow{1, 1, 0, false}));
}

// Only the items shown set the scale: among the first five the largest is 40, so 10 gives 0.25,
// and the 1000 in sixth place has no say. If the largest is 0, all bars are 0.
TEST(VaBars, ABarListScalesItsFirstItemsByTheLargestOfThem)
{
    const double values[] = {10, 40, 20, 0, 5, 1000, 7};
    EXPECT_THAT(barFractions(values, 5), ElementsAre(0.25, 1.0, 0.5, 0.0, 0.125));

    const double zeros[] = {0, 0, 0, 0, 0, 9};
    EXPECT_THAT(barFractions(zeros, 5), ElementsAre(0, 0, 0, 0, 0));

    const double hostile[] = {nan, -5, inf, 4, 2};
    EXPECT_THAT(barFractions(hostile, 5), ElementsAre(0, 0, 0, 1.0, 0.5));
    EXPECT_TRUE(barFractions(values, 0).empty());
    EXPECT_TRUE(barFractions(values, -1).empty());
}

TEST(VaBars, CompareBarsNeverDrawBelowTwoPixelsNorAboveTheBarHeight)
{
    const double zeros[] = {0, 0};
    EXPECT_THAT(compareBarHeights(zeros, 120), ElementsAre(2, 2));

    // Heights scale by the largest value: 50 of 100 gives 60 of 120, while 1 gives 1.2 and is
    // raised to 2.
    const double values[] = {50, 100, 1};
    EXPECT_THAT(compareBarHeights(values, 120), ElementsAre(60, 120, 2));

    // A bar height below the smallest bar gives the smallest bar, not an inverted clamp.
    EXPECT_THAT(compareBarHeights(values, 1), ElementsAre(2, 2, 2));
    EXPECT_THAT(compareBarHeights(values, nan), ElementsAre(2, 2, 2));
    EXPECT_EQ(compareBarArea(-3), 2);
}

// The change is a fraction, so 0.25 reads 25.0%. The text drops the sign and leaves it to the
// arrow, and the tone is success when the direction matches higherIsBetter.
TEST(VaStatCardChange, ToneArrowAndTextFollowTheChangeAndWhichWayIsBetter)
{
    struct Case {
        std::optional<double> change;
        bool higherIsBetter;
        VaTone tone;
        bool up;
        const char* text;
    } cases[] = {
        {0.0, true, VaTone::neutral, true, "0.0%"},
        {-0.0, false, VaTone::neutral, true, "0.0%"},
        {std::nullopt, true, VaTone::neutral, true, "0.0%"},
        {-0.125, false, VaTone::success, false, "12.5%"},
        {-0.125, true, VaTone::danger, false, "12.5%"},
        {0.25, true, VaTone::success, true, "25.0%"},
        {0.08, false, VaTone::danger, true, "8.0%"}, // more returns: bad news, up arrow
        {3.0, true, VaTone::success, true, "300.0%"},
        {nan, true, VaTone::neutral, true, "0.0%"},
        {-inf, true, VaTone::neutral, true, "0.0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(changeTone(c.change, c.higherIsBetter), c.tone);
        // The arrow and the text take a plain number, so a missing change is passed as 0;
        // changeTone takes the optional itself.
        EXPECT_EQ(changeArrowUp(c.change.value_or(0)), c.up);
        EXPECT_EQ(changeText(c.change.value_or(0)), QString::fromLatin1(c.text));
    }
}

TEST(VaToneNames, EachToneHasItsTextForm)
{
    EXPECT_EQ(toString(VaTone::success), "VaTone.success");
    EXPECT_EQ(toString(VaTone::warning), "VaTone.warning");
    EXPECT_EQ(toString(VaTone::danger), "VaTone.danger");
    EXPECT_EQ(toString(VaTone::neutral), "VaTone.neutral");
    EXPECT_EQ(toString(VaTone::info), "VaTone.info");
}

} // namespace
} // namespace pos::test
