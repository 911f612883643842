// Draws the rounded box.
#include "pos_app/ui/rounded_box.h"

#include "pos_app/theme/theme_scope.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pos::app {

// Paints a rounded shape behind its child widgets, filled and optionally outlined. Colours are
// resolved against the theme at each paint, so the setters just store the reference and request a
// repaint.
RoundedBox::RoundedBox(ColorRef fill, double radius, QWidget* parent)
    : QWidget(parent), m_fill(fill), m_radius(radius)
{
}

void RoundedBox::setFill(ColorRef fill)
{
    m_fill = fill;
    update();
}

void RoundedBox::setBorder(std::optional<ColorRef> border)
{
    m_border = border;
    update();
}

QColor RoundedBox::fillColor() const
{
    return m_fill.resolve(themeOf(this), palette().color(QPalette::Window));
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the one-pixel border fits inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A 100 by 40 widget with a negative radius gets 39 / 2 = 19.5.
    const double radius = m_radius < 0 ? std::min(box.width(), box.height()) / 2 : m_radius;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, fillColor());
    if (m_border) {
        painter.setPen(QPen(m_border->resolve(themeOf(this), Qt::transparent), 1.0));
        painter.drawPath(shape);
    }
}

} // namespace pos::app
