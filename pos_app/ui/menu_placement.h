// Menus kept inside the window they open from. Qt keeps a menu on the screen only: in a window
// smaller than the screen, or from a right-to-left rail at the window's edge, it would open past
// the window's edge, over whatever lies beside the window or off what a kiosk shows.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

namespace pos::app {

// Where a menu of `size` lies whose start corner is at `corner`: its top-left there, or its
// top-right in a right-to-left layout, then moved inside `room`; a menu larger than the room
// keeps to the room's top and start, so its first entries stay in sight.
QRect menuPlace(QSize size, QPoint corner, Qt::LayoutDirection direction, const QRect& room);

// The part of `anchor`'s window (global coordinates) that the screen shows.
QRect menuRoom(const QWidget& anchor);

// From now on `menu`, whenever it shows, moves inside the window of `anchor`.
void keepMenuInWindow(QMenu* menu, QWidget* anchor);

} // namespace pos::app
