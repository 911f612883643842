// Draws the till's own line icons as strokes on a 24 x 24 grid, and gives a button one tinted in
// its text colour.
#include "pos_app/screens/common/till_icons.h"

#include "pos_app/ui/themed_icon.h"

#include <QAbstractButton>
#include <QPainterPath>
#include <QPushButton>

namespace pos::app {
namespace {

// Turns a TillGlyph into an icon: pathOf composes its shape from open lines, rounded boxes and
// arcs, tillIcon has strokedIcon make an icon of that path, and setButtonGlyph puts it on a
// button. Coordinates are grid units with y growing downwards. keepIconBesideText stands apart and
// touches only a button's style sheet.
QPainterPath line(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        // A new path starts at (0, 0), so a lineTo for the first point would add a stroke from the
        // corner.
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// The strokes of several paths drawn together; `+` would unite their areas, and a stroke has
// none.
QPainterPath strokes(std::initializer_list<QPainterPath> parts)
{
    QPainterPath all;
    for (const QPainterPath& part : parts)
        all.addPath(part);
    return all;
}

// The radius is in grid units, not a percentage of the box, so corners stay equally round on boxes
// of different sizes.
QPainterPath box(double x, double y, double w, double h, double radius = 2)
{
    QPainterPath path;
    path.addRoundedRect(x, y, w, h, radius, radius);
    return path;
}

QPainterPath pathOf(TillGlyph glyph)
{
    switch (glyph) {
    case TillGlyph::plus:
        return strokes({line({{12, 5}, {12, 19}}), line({{5, 12}, {19, 12}})});
    case TillGlyph::minus:
        return line({{5, 12}, {19, 12}});
    case TillGlyph::cross:
        return strokes({line({{6.5, 6.5}, {17.5, 17.5}}), line({{17.5, 6.5}, {6.5, 17.5}})});
    // The arrow's head is the corner at (7, 17), where the shaft ends. cashOut is the same drawing
    // turned half round: each point (x, y) becomes (24 - x, 24 - y).
    case TillGlyph::cashIn:
        return strokes({line({{17, 7}, {7, 17}}), line({{7, 9}, {7, 17}, {15, 17}})});
    case TillGlyph::cashOut:
        return strokes({line({{7, 17}, {17, 7}}), line({{9, 7}, {17, 7}, {17, 15}})});
    case TillGlyph::sync: {
        QPainterPath path;
        // Both arcs lie on the circle of radius 7 around (12, 12). Angles run counter-clockwise
        // from three o'clock, so they cover 30 to 180 and 210 to 360 degrees, leaving two gaps of
        // 30. Without arcMoveTo, arcTo would draw a line to each arc's start.
        path.arcMoveTo(5, 5, 14, 14, 30);
        path.arcTo(5, 5, 14, 14, 30, 150);
        path.arcMoveTo(5, 5, 14, 14, 210);
        path.arcTo(5, 5, 14, 14, 210, 150);
        return strokes(
            {path, line({{15.5, 4}, {18, 6.2}, {15, 8}}), line({{8.5, 20}, {6, 17.8}, {9, 16}})});
    }
    case TillGlyph::printer:
        // The upper sheet is left open below: its ends at y 9 meet the body's top edge.
        return strokes(
            {box(4, 9, 16, 8), line({{7, 9}, {7, 4}, {17, 4}, {17, 9}}), box(7, 14, 10, 6, 1)});
    case TillGlyph::scanner:
        return strokes({line({{4, 8}, {4, 4}, {8, 4}}), line({{16, 4}, {20, 4}, {20, 8}}),
                        line({{20, 16}, {20, 20}, {16, 20}}), line({{8, 20}, {4, 20}, {4, 16}}),
                        line({{8, 8}, {8, 16}}), line({{11, 8}, {11, 16}}),
                        line({{13, 8}, {13, 16}}), line({{16, 8}, {16, 16}})});
    case TillGlyph::monitor:
        return strokes({box(3, 4, 18, 12), line({{12, 16}, {12, 20}}), line({{8, 20}, {16, 20}})});
    case TillGlyph::info: {
        QPainterPath path;
        path.addEllipse(QPointF(12, 12), 9, 9);
        // The dot of the "i" is a line half a unit long.
        return strokes({path, line({{12, 11}, {12, 17}}), line({{12, 7.5}, {12, 8}})});
    }
    case TillGlyph::admin:
        // A shield with a tick.
        return strokes({line({{12, 3},
                              {19, 6},
                              {19, 11},
                              {18, 15.5},
                              {15.5, 18.5},
                              {12, 21},
                              {8.5, 18.5},
                              {6, 15.5},
                              {5, 11},
                              {5, 6},
                              {12, 3}}),
                        line({{9, 12}, {11.2, 14.2}, {15.5, 9.8}})});
    case TillGlyph::keyboard:
        // Three rows of keys, the last the space bar.
        return strokes({box(2.5, 6, 19, 12), line({{6, 9.5}, {6.5, 9.5}}),
                        line({{9.5, 9.5}, {10, 9.5}}), line({{13.5, 9.5}, {14, 9.5}}),
                        line({{17.5, 9.5}, {18, 9.5}}), line({{7.5, 12}, {8, 12}}),
                        line({{11.5, 12}, {12, 12}}), line({{15.5, 12}, {16, 12}}),
                        line({{8, 14.8}, {16, 14.8}})});
    }
    // Reached only by a value without a case above; its path is empty.
    return {};
}

} // namespace

QIcon tillIcon(TillGlyph glyph)
{
    return strokedIcon(pathOf(glyph));
}

void keepIconBesideText(QPushButton* button)
{
    // An explicit alignment takes the style sheet's own drawing of the label.
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral(" QPushButton { text-align: center; }"));
}

void setButtonGlyph(QAbstractButton* button, TillGlyph glyph, int size)
{
    setButtonIcon(button, tillIcon(glyph), size);
}

} // namespace pos::app
