// A surface that runs an action when tapped, clicked or activated from the keyboard (Space or
// Enter); its look comes from the subclass, its content from its layout. Hover and press darken
// it slightly.
#pragma once

#include <QAbstractButton>

#include <functional>

namespace pos::app {

class Tappable : public QAbstractButton {
    Q_OBJECT
public:
    Tappable(std::function<void()> onTap, double radius, QWidget* parent = nullptr);

protected:
    // Call once the layout holds the content: taps on the content reach the surface, and the
    // surface is at least `minimumHeight` high and as tall as its content needs at its width.
    // The minimum is never below the content's own: a layout short of room (a list in a
    // scroll area) squeezes a surface down to its minimum, and would cut the content.
    void contentAdded(int minimumHeight);

    // The surface under the content, and the colour laid over it while hovered or pressed.
    virtual void paintSurface(QPainter& painter, const QRectF& box) = 0;
    virtual QColor stateLayerColor() const = 0;

    void paintEvent(QPaintEvent* event) override;
    // Enter, Return and the keypad's Enter tap the focused surface as Space does: once per
    // press, a held key once; with Ctrl, Alt, Shift or Meta the key goes on to the parent.
    void keyPressEvent(QKeyEvent* event) override;
    // What paintEvent draws, with the painter of a subclass that draws more over it. The
    // painter's state is left as it was given.
    void paintTappable(QPainter& painter);

private:
    double m_radius;
};

} // namespace pos::app
