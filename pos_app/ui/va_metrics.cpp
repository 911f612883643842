// Columns, rows, bar lengths and the change line of the kit.
#include "pos_app/ui/va_metrics.h"

#include "pos_core/percentage.h"

#include <algorithm>
#include <cmath>

namespace pos::app {
namespace {

// Pure arithmetic behind the grids, bars and change line, holding no state. Numbers that are NaN
// or infinite are read as zero here before they reach a division or comparison. The tile and card
// grids share one column count, and both kinds of bar share one scaling by the largest value.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// floor(width / minimum) between 1 and `most`; a minimum of zero or less fits `most`.
int fittingColumns(double width, double minimum, int most)
{
    width = finiteOrZero(width);
    minimum = finiteOrZero(minimum);
    most = std::max(most, 1);
    if (width <= 0)
        return 1;
    if (minimum <= 0)
        return most;
    const double fit = std::floor(width / minimum);
    // Compared as doubles first, since a huge quotient would not fit an int. 500 / 160 gives 3;
    // 1000 / 160 gives 6, cut to `most`.
    return fit >= most ? most : std::max(1, static_cast<int>(fit));
}

// The scale starts at 0, so a list with nothing positive gives all zeros. 50, 200 and -10 give
// 0.25, 1 and 0.
std::vector<double> fractionsOfLargest(std::span<const double> values)
{
    double scale = 0;
    for (double v : values)
        scale = std::max(scale, finiteOrZero(v));
    std::vector<double> fractions;
    fractions.reserve(values.size());
    for (double v : values)
        fractions.push_back(scale > 0 ? std::clamp(finiteOrZero(v) / scale, 0.0, 1.0) : 0.0);
    return fractions;
}

} // namespace

int tileColumns(double width, double minTileWidth)
{
    return fittingColumns(width, minTileWidth, maxTileColumns);
}

double tileWidth(double width, int columns)
{
    columns = std::max(columns, 1);
    return std::max(0.0, (finiteOrZero(width) - (columns - 1) * tileGap) / columns);
}

int cardColumns(double width, double minCardWidth, int maxColumns)
{
    return fittingColumns(width, minCardWidth, maxColumns);
}

std::vector<CardRow> cardRows(int childCount, int columns)
{
    // At least 1, or the loop below would not advance. Seven children in 3 columns give rows of 3,
    // 3 and 1, the last with 2 empty cells and no gap below.
    columns = std::max(columns, 1);
    std::vector<CardRow> rows;
    for (int first = 0; first < childCount; first += columns) {
        const int count = std::min(columns, childCount - first);
        rows.push_back({first, count, columns - count, first + count < childCount});
    }
    return rows;
}

std::vector<double> barFractions(std::span<const double> values, int maxItems)
{
    const auto shown = static_cast<std::size_t>(std::max(maxItems, 0));
    // The scale is the largest of the values shown, not of those cut off.
    return fractionsOfLargest(values.first(std::min(values.size(), shown)));
}

double compareBarArea(double barHeight)
{
    return std::max(finiteOrZero(barHeight), smallestBar);
}

std::vector<double> compareBarHeights(std::span<const double> values, double barHeight)
{
    const double area = compareBarArea(barHeight);
    std::vector<double> heights = fractionsOfLargest(values);
    for (double& h : heights)
        h = std::clamp(h * area, smallestBar, area);
    return heights;
}

VaTone changeTone(std::optional<double> change, bool higherIsBetter)
{
    const double value = change ? finiteOrZero(*change) : 0.0;
    if (value == 0)
        return VaTone::neutral;
    // With `higherIsBetter` false a rise is danger and a fall success.
    return (value >= 0) == higherIsBetter ? VaTone::success : VaTone::danger;
}

bool changeArrowUp(double change)
{
    return finiteOrZero(change) >= 0;
}

QString changeText(double change)
{
    return QString::fromStdString(core::formatPercentage(std::abs(finiteOrZero(change)) * 100));
}

} // namespace pos::app
