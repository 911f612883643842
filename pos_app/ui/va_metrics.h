// The arithmetic of the kit's blocks, kept apart from the widgets so it is tested directly.
// Every function is total: widths and minimums of zero or less, heights below the smallest bar
// and values that are not finite give a sensible answer, never a division by zero.
#pragma once

#include "pos_app/ui/va_tone.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace pos::app {

inline constexpr double tileGap = 8;
inline constexpr int maxTileColumns = 4;
inline constexpr double cardGap = 16;
inline constexpr double smallestBar = 2;

// Columns of a tile grid `width` wide: as many tiles of at least `minTileWidth` as fit, 1 to 4.
int tileColumns(double width, double minTileWidth);
// The width of each of `columns` tiles across `width`, 8 pixels apart.
double tileWidth(double width, int columns);

// Columns of a card grid: as many cards of at least `minCardWidth` as fit, 1 to `maxColumns`.
int cardColumns(double width, double minCardWidth, int maxColumns);

// One row of a card grid: the children [first, first + count), then `emptyCells` blank cells.
struct CardRow {
    int first = 0;
    int count = 0;
    int emptyCells = 0;
    bool gapBelow = false;
    friend bool operator==(const CardRow&, const CardRow&) = default;
};
std::vector<CardRow> cardRows(int childCount, int columns);

// Bar lengths of a bar list: the first `maxItems` values, each a fraction 0..1 of the largest.
std::vector<double> barFractions(std::span<const double> values, int maxItems);

// Bar heights of compare bars, each a fraction of the largest value times `barHeight`, and never
// below the smallest visible bar.
double compareBarArea(double barHeight);
std::vector<double> compareBarHeights(std::span<const double> values, double barHeight);

// The change line of a stat card.
VaTone changeTone(std::optional<double> change, bool higherIsBetter);
bool changeArrowUp(double change);
// |change| x 100 with one decimal in the language's decimal sign and "%": -0.125 gives
// "12.5%", or "12,5%" in French.
QString changeText(double change);

} // namespace pos::app
