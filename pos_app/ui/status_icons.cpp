// Draws the status and support icons.
#include "pos_app/ui/status_icons.h"

#include "pos_app/ui/themed_icon.h"

#include <QPainterPath>

namespace pos::app {
namespace {

// Builds each icon as one QPainterPath and hands it to strokedIcon, which returns the QIcon. The
// cloud icons start from the same closed outline and add their mark as further subpaths, so their
// clouds match; the warning and report icons share one exclamation mark. Nothing is kept here
// between calls.
QPainterPath cloudOutline()
{
    QPainterPath p;
    p.moveTo(7, 18.5);
    p.cubicTo(4.2, 18.5, 2.5, 16.6, 2.5, 14.4);
    p.cubicTo(2.5, 12.2, 4.2, 10.5, 6.4, 10.4);
    p.cubicTo(7.1, 7.3, 9.4, 5.5, 12.2, 5.5);
    p.cubicTo(15.3, 5.5, 17.7, 7.7, 18.1, 10.6);
    p.cubicTo(20.1, 10.9, 21.5, 12.6, 21.5, 14.6);
    p.cubicTo(21.5, 16.8, 19.8, 18.5, 17.5, 18.5);
    p.closeSubpath();
    return p;
}

QPainterPath exclamation(double top, double bottom, double dot)
{
    QPainterPath p;
    p.moveTo(12, top);
    p.lineTo(12, bottom);
    // The dot is a line only 0.2 long, so its visible size comes from the pen, not from the path;
    // warningIcon's runs from 16.8 to 17.
    p.moveTo(12, dot);
    p.lineTo(12, dot + 0.2);
    return p;
}

} // namespace

QIcon warningIcon()
{
    QPainterPath p;
    p.moveTo(12, 3.5);
    p.lineTo(21.5, 20);
    p.lineTo(2.5, 20);
    p.closeSubpath();
    p.addPath(exclamation(9.5, 14, 16.8));
    return strokedIcon(p);
}

QIcon clockIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 8.5, 8.5);
    p.moveTo(12, 7);
    p.lineTo(12, 12);
    // With the other hand straight up, this one points to about four o'clock.
    p.lineTo(15.5, 14);
    return strokedIcon(p);
}

QIcon reportIcon()
{
    QPainterPath p;
    // The straight sides are 7 long and the slanted ones, 5 by 5, about 7.07, so the octagon looks
    // regular around (12, 12).
    p.moveTo(8.5, 3.5);
    p.lineTo(15.5, 3.5);
    p.lineTo(20.5, 8.5);
    p.lineTo(20.5, 15.5);
    p.lineTo(15.5, 20.5);
    p.lineTo(8.5, 20.5);
    p.lineTo(3.5, 15.5);
    p.lineTo(3.5, 8.5);
    p.closeSubpath();
    p.addPath(exclamation(7.5, 12.5, 15.8));
    return strokedIcon(p);
}

QIcon syncIcon()
{
    QPainterPath p;
    // Qt counts angles counter-clockwise from three o'clock, so the negative sweep runs clockwise
    // over the top, from 160 to 10 degrees, and ends by the arrow's tip at (19.6, 10.6).
    p.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 160);
    p.arcTo(QRectF(4.5, 4.5, 15, 15), 160, -150);
    p.moveTo(16.5, 9.5);
    p.lineTo(19.6, 10.6);
    p.lineTo(20.8, 7.4);
    // The second arrow is the first turned half round (12, 12): a point (x, y) becomes (24 - x, 24
    // - y). Change both together.
    p.arcMoveTo(QRectF(4.5, 4.5, 15, 15), -20);
    p.arcTo(QRectF(4.5, 4.5, 15, 15), -20, -150);
    p.moveTo(7.5, 14.5);
    p.lineTo(4.4, 13.4);
    p.lineTo(3.2, 16.6);
    return strokedIcon(p);
}

QIcon cloudOffIcon()
{
    QPainterPath p = cloudOutline();
    p.moveTo(3.5, 3.5);
    p.lineTo(20.5, 20.5);
    return strokedIcon(p);
}

QIcon cloudDoneIcon()
{
    QPainterPath p = cloudOutline();
    p.moveTo(8.8, 13);
    p.lineTo(11, 15.2);
    p.lineTo(15.2, 11);
    return strokedIcon(p);
}

QIcon cloudUploadIcon()
{
    QPainterPath p = cloudOutline();
    p.moveTo(12, 16);
    p.lineTo(12, 10.5);
    p.moveTo(9.5, 13);
    p.lineTo(12, 10.5);
    p.lineTo(14.5, 13);
    return strokedIcon(p);
}

QIcon cloudIcon()
{
    return strokedIcon(cloudOutline());
}

QIcon offlineBoltIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 9, 9);
    // The bolt's last three points mirror its first three through the circle's centre, which keeps
    // it balanced there.
    p.moveTo(13, 6.5);
    p.lineTo(9, 12.8);
    p.lineTo(12.5, 12.8);
    p.lineTo(11, 17.5);
    p.lineTo(15, 11.2);
    p.lineTo(11.5, 11.2);
    p.closeSubpath();
    return strokedIcon(p, 1.8);
}

QIcon chatIcon()
{
    QPainterPath p;
    // A round bubble with its tail at the lower left.
    p.arcMoveTo(QRectF(3, 3, 18, 18), 215);
    // Sweeping 340 degrees leaves a gap of 20 at the lower left, which the tail's two sides close.
    p.arcTo(QRectF(3, 3, 18, 18), 215, -340);
    p.lineTo(3.2, 20.8);
    p.closeSubpath();
    // The receiver inside.
    p.moveTo(9, 8.5);
    p.cubicTo(8.5, 11.5, 11.5, 15, 15, 15);
    p.lineTo(15.5, 13.2);
    p.lineTo(13.6, 12.4);
    p.lineTo(12.8, 13.2);
    p.cubicTo(11.8, 12.7, 11.2, 12.1, 10.8, 11.2);
    p.lineTo(11.6, 10.4);
    p.lineTo(10.8, 8.5);
    p.closeSubpath();
    return strokedIcon(p, 1.7);
}

QIcon supportAgentIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 11.5), 4.5, 5);
    // The headset's band, its two ear pieces and the microphone reaching to the mouth.
    p.arcMoveTo(QRectF(4.5, 3.5, 15, 15), 180);
    // The band ends at x 4.5 and 19.5, inside the two ear pieces.
    p.arcTo(QRectF(4.5, 3.5, 15, 15), 180, -180);
    p.addRoundedRect(QRectF(3.5, 10, 2.5, 4.5), 1, 1);
    p.addRoundedRect(QRectF(18, 10, 2.5, 4.5), 1, 1);
    p.moveTo(19.2, 14.5);
    p.cubicTo(19.2, 17.5, 17, 19, 13.5, 19);
    p.moveTo(7, 21);
    p.cubicTo(7.5, 19.3, 9.2, 18.2, 10.5, 18);
    return strokedIcon(p, 1.8);
}

} // namespace pos::app
