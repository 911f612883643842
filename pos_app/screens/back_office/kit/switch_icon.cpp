// Draws the switch icon.
#include "pos_app/screens/back_office/kit/switch_icon.h"

#include <QPainter>
#include <QPixmap>

namespace pos::app {

QIcon switchIcon(bool on)
{
    // Black on clear: setButtonIcon tints it with the button's text colour.
    constexpr int side = 48;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track(4, 14, 40, 20);
    QPen pen(Qt::black, 3);
    painter.setPen(pen);
    painter.setBrush(on ? QBrush(Qt::black) : QBrush());
    painter.drawRoundedRect(track, 10, 10);
    const qreal knobX = on ? track.right() - 10 : track.left() + 10;
    painter.setPen(Qt::NoPen);
    painter.setCompositionMode(on ? QPainter::CompositionMode_Clear
                                  : QPainter::CompositionMode_SourceOver);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(knobX, track.center().y()), 6, 6);
    return QIcon(pixmap);
}

} // namespace pos::app
