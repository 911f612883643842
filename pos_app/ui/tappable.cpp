// Paints the tappable surface with its state layer and keyboard focus ring.
#include "pos_app/ui/tappable.h"

#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "pos_app/ui/tappable_keys.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pos::app {

// A button that leaves its look to the subclass: each paint draws the subclass's surface first,
// then the hover or press layer, then the focus ring. Mouse, Space and Enter all end in the
// clicked signal, which runs onTap.
Tappable::Tappable(std::function<void()> onTap, double radius, QWidget* parent)
    : QAbstractButton(parent), m_radius(radius)
{
    // A tap does not take the keyboard focus; Tab does, and then shows the ring.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [onTap] { onTap(); });
}

void Tappable::contentAdded(int minimumHeight)
{
    // Reaches nested widgets too, but only those that exist now; one added later would take the
    // mouse itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The larger value wins: 48 asked for and 60 needed by the layout gives 60.
    setMinimumHeight(std::max(minimumHeight, layout() ? layout()->totalMinimumSize().height() : 0));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void Tappable::keyPressEvent(QKeyEvent* event)
{
    if (pressOnEnter(*this, *event))
        event->accept();
    else
        QAbstractButton::keyPressEvent(event);
}

void Tappable::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintTappable(painter);
}

void Tappable::paintTappable(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintSurface(painter, box);

    // A press outranks hover: 10% opacity while down, 6% when only hovered.
    if (isDown() || underMouse()) {
        QPainterPath shape;
        shape.addRoundedRect(box, m_radius, m_radius);
        QColor layer = stateLayerColor();
        layer.setAlphaF(isDown() ? 0.10f : 0.06f);
        painter.fillPath(shape, layer);
    }
    if (hasFocus()) {
        painter.setPen(QPen(themeOf(this).color(&ColorScheme::primary), AppTheme::focusRingWidth));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), m_radius, m_radius);
    }
    // Undoes the antialiasing and pen set above, for a subclass that goes on drawing.
    painter.restore();
}

} // namespace pos::app
