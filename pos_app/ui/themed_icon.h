// An icon of the app's set drawn in one theme colour, and the engine that draws the set's lines.
#pragma once

#include "pos_app/theme/color_ref.h"

#include <QIcon>
#include <QWidget>

class QPainter;
class QPainterPath;

namespace pos::app {

// Draws `icon` into `rect` filled with `color`: icons of the set are single-colour shapes.
void paintTintedIcon(QPainter& painter, const QIcon& icon, const QRectF& rect, const QColor& color);

// `icon` filled with `color` as a fixed picture of `size` logical pixels, for places that draw
// icons themselves (menus, line edit actions).
QIcon tintedIcon(const QIcon& icon, int size, const QColor& color);

// An icon made of stroked lines on a 24 x 24 design grid, sharp at every size.
QIcon strokedIcon(const QPainterPath& lines, double strokeWidth = 2.0);

class ThemedIcon : public QWidget {
    Q_OBJECT
public:
    ThemedIcon(const QIcon& icon, int size, ColorRef color, QWidget* parent = nullptr);

    void setIcon(const QIcon& icon);
    void setColor(ColorRef color);
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_icon;
    ColorRef m_color;
};

// A chevron that points to the end of the line in the widget's own layout direction.
class DirectionalChevron : public ThemedIcon {
    Q_OBJECT
public:
    DirectionalChevron(int size, ColorRef color, QWidget* parent = nullptr);
    bool pointsLeft() const { return m_pointsLeft; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void follow();
    bool m_pointsLeft = false;
};

} // namespace pos::app
