// Where a till dialog lies: centred on the window it covers and inside what of that window the
// screen shows, so its actions can always be reached.
#pragma once

#include <QRect>
#include <QSize>

namespace pos::app {

// The part of `window` (global coordinates) that lies on the screen's `available` area; the
// whole available area when the window lies off it.
QRect dialogRoom(const QRect& window, const QRect& available);

// A dialog frame of `size` centred on `window` and then moved inside `room`; a frame larger than
// the room keeps to its top and start corner, so the title and the actions stay in sight.
QRect placedDialog(const QSize& size, const QRect& window, const QRect& room,
                   Qt::LayoutDirection direction);

} // namespace pos::app
