// Draws the back-office action icons.
#include "pos_app/screens/back_office/kit/action_icons.h"

#include "pos_app/ui/themed_icon.h"

#include <QPainterPath>

namespace pos::app {
namespace {

// Builds each icon as a single QPainterPath of lines and curves and passes it to strokedIcon for
// the finished QIcon. addPlus adds its two crossing strokes to a path the caller owns, so a plus
// can stand alone or join other shapes; arm is half a stroke, so centre 12 with arm 7 runs from 5
// to 19.
void addPlus(QPainterPath& p, QPointF centre, double arm)
{
    p.moveTo(centre.x() - arm, centre.y());
    p.lineTo(centre.x() + arm, centre.y());
    p.moveTo(centre.x(), centre.y() - arm);
    p.lineTo(centre.x(), centre.y() + arm);
}

} // namespace

QIcon addIcon()
{
    QPainterPath p;
    addPlus(p, {12, 12}, 7);
    return strokedIcon(p);
}

QIcon personAddIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(9.5, 8), 3.5, 3.5);
    p.moveTo(3, 19.5);
    p.cubicTo(3, 15.5, 6, 13.5, 9.5, 13.5);
    p.cubicTo(13, 13.5, 16, 15.5, 16, 19.5);
    // Spans 16.5 to 21.5 across, clear of the head, which ends at 13, and of the shoulders, which
    // end at 16.
    addPlus(p, {19, 9}, 2.5);
    return strokedIcon(p);
}

QIcon deleteIcon()
{
    QPainterPath p;
    p.moveTo(4.5, 6.5);
    p.lineTo(19.5, 6.5);
    p.moveTo(9.5, 6.5);
    p.lineTo(9.5, 4);
    p.lineTo(14.5, 4);
    p.lineTo(14.5, 6.5);
    p.moveTo(6.5, 6.5);
    p.lineTo(7.5, 20);
    p.lineTo(16.5, 20);
    p.lineTo(17.5, 6.5);
    p.moveTo(10, 10);
    p.lineTo(10, 16.5);
    p.moveTo(14, 10);
    p.lineTo(14, 16.5);
    return strokedIcon(p);
}

QIcon blockIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 8.5, 8.5);
    // Each end lies 6 from the centre both ways, about 8.49 out, so the bar just meets the circle
    // of radius 8.5.
    p.moveTo(6, 18);
    p.lineTo(18, 6);
    return strokedIcon(p);
}

QIcon downloadIcon()
{
    QPainterPath p;
    p.moveTo(12, 3.5);
    p.lineTo(12, 15);
    p.moveTo(7, 10);
    p.lineTo(12, 15);
    p.lineTo(17, 10);
    p.moveTo(4, 15.5);
    p.lineTo(4, 20);
    p.lineTo(20, 20);
    p.lineTo(20, 15.5);
    return strokedIcon(p);
}

} // namespace pos::app
