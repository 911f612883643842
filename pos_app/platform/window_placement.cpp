// The placement record and the start-up placement rules.
#include "pos_app/platform/window_placement.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>

namespace pos::app {
namespace {

constexpr int fieldCount = WindowPlacement::recordSize / 4;

using Fields = std::array<std::int32_t, fieldCount>;

// The record keeps right and bottom (exclusive); a rectangle whose sides would not fit Qt's
// integers, or that has no area, is no rectangle.
std::optional<QRect> rectangle(std::int64_t left, std::int64_t top, std::int64_t right,
                               std::int64_t bottom)
{
    // Subtracting in 64 bits keeps extreme stored sides, such as -2147483648 and 2147483647, from
    // overflowing before the range check.
    const std::int64_t width = right - left;
    const std::int64_t height = bottom - top;
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max())
        return std::nullopt;
    return QRect(int(left), int(top), int(width), int(height));
}

std::int64_t area(const QRect& rect)
{
    // Rectangles that do not overlap intersect to an empty one, which counts as 0; the product is
    // 64-bit because large sides would overflow an int.
    return rect.isEmpty() ? 0 : std::int64_t(rect.width()) * rect.height();
}

// Measures from the rectangle's centre to the closest point of the screen, and is 0 when the
// centre lies inside. With a screen spanning x 0 to 1919 and a centre at x 2000, dx is 81. The
// square root is not needed for comparing.
std::int64_t distanceSquared(const QRect& rect, const QRect& screen)
{
    const QPoint centre = rect.center();
    const std::int64_t dx = std::max({std::int64_t(screen.left()) - centre.x(), std::int64_t(0),
                                      std::int64_t(centre.x()) - screen.right()});
    const std::int64_t dy = std::max({std::int64_t(screen.top()) - centre.y(), std::int64_t(0),
                                      std::int64_t(centre.y()) - screen.bottom()});
    return dx * dx + dy * dy;
}

bool onSomeScreen(const QRect& rect, const std::vector<ScreenArea>& screens)
{
    return std::any_of(screens.begin(), screens.end(),
                       [&](const ScreenArea& screen) { return area(rect & screen.geometry) > 0; });
}

// Moved only as far as needed to lie inside the work area.
QRect pulledInto(const QRect& window, const QRect& work, QSize size)
{
    // The inner min keeps the right edge inside, the outer max the left edge. In a work area 1920
    // wide from 0, an 800 wide window at 1500 moves to 1120, and one at -50 moves to 0.
    const int x =
        std::max(work.left(), std::min(window.left(), work.left() + work.width() - size.width()));
    const int y =
        std::max(work.top(), std::min(window.top(), work.top() + work.height() - size.height()));
    return {QPoint(x, y), size};
}

QRect centredIn(const QRect& work, QSize size)
{
    return {QPoint(work.left() + (work.width() - size.width()) / 2,
                   work.top() + (work.height() - size.height()) / 2),
            size};
}

} // namespace

std::optional<WindowPlacement> WindowPlacement::decode(const QByteArray& record)
{
    if (record.size() != recordSize)
        return std::nullopt;
    Fields f{};
    for (int i = 0; i < fieldCount; ++i)
        f[i] = qFromLittleEndian<std::int32_t>(record.constData() + 4 * i);
    if (f[0] != recordSize)
        return std::nullopt;
    WindowPlacement placement;
    placement.flags = f[1];
    placement.showCmd = f[2];
    placement.minPosition = {f[3], f[4]};
    placement.maxPosition = {f[5], f[6]};
    // Unusable sides do not reject the record: the rectangle stays empty, which planPlacement
    // checks before applying it.
    placement.normal = rectangle(f[7], f[8], f[9], f[10]).value_or(QRect());
    return placement;
}

QByteArray WindowPlacement::encode() const
{
    // QRect::right() is one less than left plus width, so the exclusive side is summed by hand:
    // left 100 and width 800 store 900, which decode turns back into width 800.
    const std::int64_t right = std::int64_t(normal.left()) + normal.width();
    const std::int64_t bottom = std::int64_t(normal.top()) + normal.height();
    const Fields f{
        recordSize,          flags,           showCmd,       minPosition.x(), minPosition.y(),
        maxPosition.x(),     maxPosition.y(), normal.left(), normal.top(),    std::int32_t(right),
        std::int32_t(bottom)};
    QByteArray record(recordSize, '\0');
    for (int i = 0; i < fieldCount; ++i)
        qToLittleEndian(f[i], record.data() + 4 * i);
    return record;
}

WindowPlacement WindowPlacement::normalised() const
{
    WindowPlacement result = *this;
    // A minimized window keeps its earlier state only in the flag bit, so it must be read before
    // flags is cleared below.
    const bool wasMaximized =
        showCmd == showMaximized || (showCmd == showMinimized && (flags & restoreToMaximized) != 0);
    result.showCmd = wasMaximized ? showMaximized : showNormal;
    result.flags = 0;
    return result;
}

std::optional<std::size_t> nearestScreen(const QRect& rect, const std::vector<ScreenArea>& screens)
{
    if (screens.empty())
        return std::nullopt;
    std::size_t best = 0;
    for (std::size_t i = 1; i < screens.size(); ++i) {
        const auto shared = area(rect & screens[i].geometry);
        const auto bestShared = area(rect & screens[best].geometry);
        // Overlap decides first, and distance counts only while neither screen overlaps the
        // rectangle. Both comparisons are strict, so on a tie the screen earlier in the list
        // stays.
        if (shared > bestShared ||
            (shared == 0 && bestShared == 0 &&
             distanceSquared(rect, screens[i].geometry) <
                 distanceSquared(rect, screens[best].geometry)))
            best = i;
    }
    return best;
}

PlacementPlan planPlacement(const std::optional<QByteArray>& stored, bool fullScreen,
                            const QRect& created, const std::vector<ScreenArea>& screens)
{
    // Starts from the created rectangle shown normal; a usable record replaces both below. The
    // minimum size set here survives only when there are no screens.
    PlacementPlan plan{created, WindowPlacement{.normal = created}, smallWorkArea, std::nullopt};
    const auto record = stored ? WindowPlacement::decode(*stored) : std::nullopt;
    // A stored rectangle without area is on no screen: it is not applied.
    if (record && !record->normal.isEmpty() && onSomeScreen(record->normal, screens)) {
        plan.saved = record->normalised();
        plan.geometry = record->normal;
    }
    const auto screen = nearestScreen(plan.geometry, screens);
    if (!screen) {
        plan.saved.normal = plan.geometry;
        return plan;
    }
    const QRect work = screens[*screen].available;
    // A window larger than the work area is shrunk first, so both placing functions can rely on
    // the size fitting.
    const QSize size(std::min(plan.geometry.width(), work.width()),
                     std::min(plan.geometry.height(), work.height()));
    // The choice rests on whether a record decoded, not on whether its rectangle was applied.
    plan.geometry = record ? pulledInto(plan.geometry, work, size) : centredIn(work, size);
    plan.saved.normal = plan.geometry;
    // A work area of 1366 by 560 is too low, so the window opens maximized, and its minimum size
    // becomes 960 by 560.
    if (work.width() < smallWorkArea.width() || work.height() < smallWorkArea.height())
        plan.saved.showCmd = WindowPlacement::showMaximized;
    plan.minimumSize = smallWorkArea.boundedTo(work.size());
    // Chosen from the final rectangle, so full screen covers the screen the window was just placed
    // on.
    if (fullScreen)
        plan.fullScreenScreen = nearestScreen(plan.saved.normal, screens);
    return plan;
}

std::optional<std::size_t> otherScreen(std::size_t screenCount, std::size_t mainScreen)
{
    // With two screens, main screen 0 gives 1 and main screen 1 gives 0; a single screen gives
    // none.
    for (std::size_t i = 0; i < screenCount; ++i)
        if (i != mainScreen)
            return i;
    return std::nullopt;
}

} // namespace pos::app
