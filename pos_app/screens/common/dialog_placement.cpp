// Works out where a till dialog lies: centred on its window, inside the part of it the screen
// shows, so its actions stay reachable.
#include "pos_app/screens/common/dialog_placement.h"

#include <algorithm>

namespace pos::app {

QRect dialogRoom(const QRect& window, const QRect& available)
{
    const QRect shown = window.intersected(available);
    return shown.isEmpty() ? available : shown;
}

namespace {

// `start` of a span of `length` centred on `centre`, moved inside [low, high).
int placedSpan(int length, int centre, int low, int high, bool fromHigh)
{
    const int start = centre - length / 2;
    if (length >= high - low)
        return fromHigh ? high - length : low;
    return std::clamp(start, low, high - length);
}

} // namespace

QRect placedDialog(const QSize& size, const QRect& window, const QRect& room,
                   Qt::LayoutDirection direction)
{
    const QPoint centre = window.center();
    const int x = placedSpan(size.width(), centre.x(), room.left(), room.right() + 1,
                             direction == Qt::RightToLeft);
    const int y = placedSpan(size.height(), centre.y(), room.top(), room.bottom() + 1, false);
    return {QPoint(x, y), size};
}

} // namespace pos::app
