// Line drawings on the 24 x 24 grid of the kit's stroked icons.
#include "tools/ui_gallery/sample_icons.h"

#include "pos_app/ui/themed_icon.h"

#include <QPainterPath>

namespace pos::gallery {

using pos::app::strokedIcon;

// Builds small icons in code, with no image files. Each function traces its shape into a
// QPainterPath and gives it to strokedIcon(), which makes the QIcon. The functions share no state,
// and each call builds its icon anew.
QIcon peopleIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 8), 3.5, 3.5);
    p.moveTo(5, 19.5);
    // Both control points lie at y 14, so the shoulders peak at about y 15.4, clear of the head
    // that ends at 11.5.
    p.cubicTo(5, 14, 19, 14, 19, 19.5);
    return strokedIcon(p);
}

QIcon boxIcon()
{
    QPainterPath p;
    p.addRoundedRect(QRectF(4.5, 7, 15, 12.5), 1.5, 1.5);
    p.moveTo(4.5, 11);
    p.lineTo(19.5, 11);
    p.moveTo(10, 14.5);
    p.lineTo(14, 14.5);
    // The lid starts and ends on the box's top edge at y 7.
    p.moveTo(6.5, 7);
    p.lineTo(8, 4.5);
    p.lineTo(16, 4.5);
    p.lineTo(17.5, 7);
    return strokedIcon(p);
}

QIcon chartIcon()
{
    QPainterPath p;
    p.moveTo(6, 19);
    p.lineTo(6, 12);
    p.moveTo(12, 19);
    p.lineTo(12, 5);
    p.moveTo(18, 19);
    p.lineTo(18, 9);
    return strokedIcon(p, 2.6);
}

QIcon receiptIcon()
{
    QPainterPath p;
    p.moveTo(6, 20);
    p.lineTo(6, 4);
    p.lineTo(18, 4);
    p.lineTo(18, 20);
    p.lineTo(15, 18.5);
    p.lineTo(12, 20);
    p.lineTo(9, 18.5);
    // Draws the last zigzag edge, from (9, 18.5) back to (6, 20).
    p.closeSubpath();
    p.moveTo(9, 9);
    p.lineTo(15, 9);
    p.moveTo(9, 13);
    p.lineTo(13, 13);
    return strokedIcon(p);
}

QIcon cartIcon()
{
    QPainterPath p;
    p.moveTo(3, 4.5);
    p.lineTo(5.5, 4.5);
    p.lineTo(8, 15);
    p.lineTo(18, 15);
    p.lineTo(20, 8);
    // Stops beside the slanted post, which is at about x 6.3 at this height.
    p.lineTo(6.5, 8);
    p.addEllipse(QPointF(9, 19), 1.3, 1.3);
    p.addEllipse(QPointF(17, 19), 1.3, 1.3);
    return strokedIcon(p);
}

QIcon infoIcon()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 8.5, 8.5);
    p.moveTo(12, 11);
    p.lineTo(12, 16.5);
    p.moveTo(12, 7.5);
    p.lineTo(12, 7.6);
    return strokedIcon(p);
}

QIcon warningIcon()
{
    QPainterPath p;
    p.moveTo(12, 4);
    p.lineTo(21, 19.5);
    p.lineTo(3, 19.5);
    p.closeSubpath();
    p.moveTo(12, 10);
    p.lineTo(12, 14);
    p.moveTo(12, 16.8);
    p.lineTo(12, 16.9);
    return strokedIcon(p);
}

} // namespace pos::gallery
