// The window bar's and the keyboard's glyphs on the kit's 24 x 24 design grid.
#include "pos_app/shell/shell_glyphs.h"

#include "pos_app/ui/themed_icon.h"

#include <QPainterPath>

#include <initializer_list>

namespace pos::app::glyphs {

namespace {

// One stroke through the points; closed back to the first when asked.
void stroke(QPainterPath& path, std::initializer_list<QPointF> points, bool closed = false)
{
    // Callers pass at least one point: the first is read before the loop, which then starts at the
    // second.
    path.moveTo(*points.begin());
    for (auto point = points.begin() + 1; point != points.end(); ++point)
        path.lineTo(*point);
    if (closed)
        path.closeSubpath();
}

// The outlined upward arrow of the shift key, its stem ending at `bottom`.
QPainterPath shiftArrow(double top, double bottom)
{
    // The head is 9 units high and 17 wide, centred on x 12, whatever the stem's length: from top
    // 3.5 to bottom 19.5 the shoulder is at 12.5 and the stem is 7 long.
    const double shoulder = top + 9;
    QPainterPath path;
    stroke(path,
           {{12, top},
            {20.5, shoulder},
            {15.5, shoulder},
            {15.5, bottom},
            {8.5, bottom},
            {8.5, shoulder},
            {3.5, shoulder}},
           true);
    return path;
}

} // namespace

QIcon minimize()
{
    QPainterPath path;
    stroke(path, {{6, 17}, {18, 17}});
    return strokedIcon(path);
}

QIcon exitFullScreen()
{
    // Four corners turned inwards.
    QPainterPath path;
    for (const double x : {9.0, 15.0})
        for (const double y : {4.0, 20.0}) {
            // y grows downwards, so the upper corners run down and the lower ones up: x 9, y 4
            // gives (9, 4), (9, 9), (4, 9), and x 15, y 20 gives (15, 20), (15, 15), (20, 15).
            const double inward = y < 12 ? 5 : -5;
            stroke(path, {{x, y}, {x, y + inward}, {x < 12 ? x - 5 : x + 5, y + inward}});
        }
    return strokedIcon(path);
}

QIcon close()
{
    QPainterPath path;
    stroke(path, {{6.5, 6.5}, {17.5, 17.5}});
    stroke(path, {{17.5, 6.5}, {6.5, 17.5}});
    return strokedIcon(path);
}

QIcon backspace()
{
    QPainterPath path;
    stroke(path, {{9, 5.5}, {21, 5.5}, {21, 18.5}, {9, 18.5}, {2.5, 12}}, true);
    stroke(path, {{11.5, 9}, {17.5, 15}});
    stroke(path, {{17.5, 9}, {11.5, 15}});
    return strokedIcon(path, 1.8);
}

QIcon enter()
{
    QPainterPath path;
    stroke(path, {{19, 5}, {19, 14}, {5, 14}});
    // The head's tip repeats the shaft's end at (5, 14), so the two strokes meet.
    stroke(path, {{9.5, 9.5}, {5, 14}, {9.5, 18.5}});
    return strokedIcon(path);
}

QIcon hideKeyboard()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(2.5, 3.5, 19, 11), 2, 2);
    for (const double x : {6.0, 9.5, 13.0, 16.5})
        path.addRect(QRectF(x, 6.5, 1.2, 1.2));
    stroke(path, {{7.5, 11.3}, {16.5, 11.3}});
    stroke(path, {{8.5, 17.5}, {12, 21}, {15.5, 17.5}});
    return strokedIcon(path, 1.6);
}

QIcon shift()
{
    return strokedIcon(shiftArrow(3.5, 19.5), 1.8);
}

QIcon capsLock()
{
    // The stem stops at 16, not at 19.5 as in shift(), which leaves room for the bar at 20.5.
    QPainterPath path = shiftArrow(2.5, 16);
    stroke(path, {{8.5, 20.5}, {15.5, 20.5}});
    return strokedIcon(path, 1.8);
}

} // namespace pos::app::glyphs
