// Draws the app's icon set: each icon one path on the 24 x 24 grid with its line width, most
// written as a short outline program, the rest built point by point.
#include "pos_app/ui/icons.h"

#include "pos_app/ui/themed_icon.h"

#include <QHash>
#include <QPainterPath>
#include <QTransform>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace pos::app {
namespace {

// Reads an outline program: absolute M x y, L x y, H x, V y, C x1 y1 x2 y2 x y and Z as in SVG,
// plus O cx cy r (a circle) and R x y w h r (a rounded rectangle). Programs are constants of this
// file, so a malformed one is a mistake that the icon tests show.
QPainterPath outline(const char* program)
{
    QPainterPath path;
    const char* at = program;
    char command = 'M';
    // strtod skips blanks before a number but not commas, so the numbers within one command are
    // parted by spaces. It stops at the first character that can't belong to the number, which is
    // why "4H5.5" needs no space before the H.
    auto number = [&at] {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        at = end;
        return value;
    };
    std::vector<double> args;
    // Each pass takes one separator, one command letter or one whole set of arguments. The letter
    // stays in force until the next one, so further numbers repeat the command.
    while (*at) {
        if (std::isspace(static_cast<unsigned char>(*at)) || *at == ',') {
            ++at;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(*at))) {
            command = *at++;
            // Z takes no numbers, so it has to act as soon as its letter is read; the other
            // commands wait for their arguments.
            if (command == 'Z')
                path.closeSubpath();
            continue;
        }
        // H and V keep one coordinate of this point. After O or R it would lie on the shape just
        // added, so the programs below follow those with M or another shape, never with a bare
        // line.
        const QPointF current = path.currentPosition();
        switch (command) {
        case 'M': {
            // C++ leaves the order in which call arguments are evaluated open, so x is read in its
            // own statement; two number() calls in one argument list could swap x and y.
            const double x = number();
            path.moveTo(x, number());
            // As in SVG, further pairs after an M draw lines rather than move again.
            command = 'L';
            break;
        }
        case 'L': {
            const double x = number();
            path.lineTo(x, number());
            break;
        }
        case 'H':
            path.lineTo(number(), current.y());
            break;
        case 'V':
            path.lineTo(current.x(), number());
            break;
        case 'C': {
            // The loop fixes the reading order of the six numbers. The vector lives outside the
            // outer loop, so its storage is reused from one curve to the next.
            args.clear();
            for (int i = 0; i < 6; ++i)
                args.push_back(number());
            path.cubicTo(args[0], args[1], args[2], args[3], args[4], args[5]);
            break;
        }
        case 'O': {
            // Declarators in one declaration are initialised from left to right, so these three
            // reads keep their order.
            const double x = number(), y = number(), r = number();
            path.addEllipse(QPointF(x, y), r, r);
            break;
        }
        case 'R': {
            args.clear();
            for (int i = 0; i < 5; ++i)
                args.push_back(number());
            // The fifth number serves as both the horizontal and the vertical radius, in grid
            // units.
            path.addRoundedRect(QRectF(args[0], args[1], args[2], args[3]), args[4], args[4]);
            break;
        }
        // Reached when numbers follow a Z or an unknown letter; the path drawn up to there is
        // returned.
        default:
            return path;
        }
    }
    return path;
}

// A gear: a hub, a rim and eight teeth around it.
QPainterPath gearOutline(QPointF centre, double hub, double rim, double tip)
{
    QPainterPath path;
    path.addEllipse(centre, hub, hub);
    path.addEllipse(centre, rim, rim);
    // Teeth stand 45 degrees apart, each its own subpath from the rim out to `tip`, so `tip` must
    // exceed `rim`. With centre 12, rim 6.2 and tip 8.8, the second tooth runs from about (16.38,
    // 16.38) to (18.22, 18.22).
    for (int tooth = 0; tooth < 8; ++tooth) {
        const double angle = tooth * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        path.moveTo(centre + direction * rim);
        path.lineTo(centre + direction * tip);
    }
    return path;
}

// One stroke through the points.
QPainterPath line(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        // Without this move the stroke would start at (0, 0), where an empty path begins. An empty
        // list gives an empty path.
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
    // addPath keeps every part as a subpath of its own, so no line joins the end of one to the
    // start of the next.
    QPainterPath all;
    for (const QPainterPath& part : parts)
        all.addPath(part);
    return all;
}

// `x` and `y` are the top-left corner, as with R in an outline program.
QPainterPath box(double x, double y, double w, double h, double radius = 2)
{
    QPainterPath path;
    path.addRoundedRect(x, y, w, h, radius, radius);
    return path;
}

// Closing draws the edge from the last point back to the first, so callers don't repeat the first
// point.
QPainterPath closed(std::initializer_list<QPointF> points)
{
    QPainterPath path = line(points);
    path.closeSubpath();
    return path;
}

void addPlus(QPainterPath& p, QPointF centre, double arm)
{
    p.moveTo(centre.x() - arm, centre.y());
    p.lineTo(centre.x() + arm, centre.y());
    p.moveTo(centre.x(), centre.y() - arm);
    p.lineTo(centre.x(), centre.y() + arm);
}

// Shared by the four cloud icons, so a change here shows in all of them. The curves run clockwise
// from the lower left, and closing the path draws the flat underside from (17.5, 18.5) back to (7,
// 18.5).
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

// Always on the centre line x = 12. The dot is a stroke only 0.2 long, so its size comes from the
// line width and grows with the bold weight.
QPainterPath exclamation(double top, double bottom, double dot)
{
    QPainterPath p;
    p.moveTo(12, top);
    p.lineTo(12, bottom);
    p.moveTo(12, dot);
    p.lineTo(12, dot + 0.2);
    return p;
}

// The outlined upward arrow of the shift key, its stem ending at `bottom`.
QPainterPath shiftArrow(double top, double bottom)
{
    // The head is always 9 high, so `bottom` must lie below `top` + 9 for there to be a stem. The
    // shift key's 3.5 and 19.5 put the shoulder at 12.5 and leave a stem of 7; caps lock's 2.5 and
    // 16 leave 4.5, with space for its bar at 20.5.
    const double shoulder = top + 9;
    return closed({{12, top},
                   {20.5, shoulder},
                   {15.5, shoulder},
                   {15.5, bottom},
                   {8.5, bottom},
                   {8.5, shoulder},
                   {3.5, shoulder}});
}

// The shoulders are an open curve ending at x = 16, just short of the plus, whose left end is at
// 16.5.
QPainterPath personAddLines()
{
    QPainterPath p;
    p.addEllipse(QPointF(9.5, 8), 3.5, 3.5);
    p.moveTo(3, 19.5);
    p.cubicTo(3, 15.5, 6, 13.5, 9.5, 13.5);
    p.cubicTo(13, 13.5, 16, 15.5, 16, 19.5);
    addPlus(p, {19, 9}, 2.5);
    return p;
}

// The body is left open at the top because the lid's line at y = 6.5 closes it; both start at that
// height and have to move together.
QPainterPath binLines()
{
    return strokes({line({{4.5, 6.5}, {19.5, 6.5}}),
                    line({{9.5, 6.5}, {9.5, 4}, {14.5, 4}, {14.5, 6.5}}),
                    line({{6.5, 6.5}, {7.5, 20}, {16.5, 20}, {17.5, 6.5}}),
                    line({{10, 10}, {10, 16.5}}), line({{14, 10}, {14, 16.5}})});
}

// The shaft ends at (12, 15), the same point as the arrow head's tip, just above where the tray's
// sides begin at 15.5.
QPainterPath downloadLines()
{
    return strokes({line({{12, 3.5}, {12, 15}}), line({{7, 10}, {12, 15}, {17, 10}}),
                    line({{4, 15.5}, {4, 20}, {20, 20}, {20, 15.5}})});
}

// The bar's ends lie 6 across and 6 down from the centre, about 8.49 away, so they meet the circle
// of radius 8.5. Another radius needs other ends.
QPainterPath blockLines()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 8.5, 8.5);
    p.moveTo(6, 18);
    p.lineTo(18, 6);
    return p;
}

// Four corner brackets frame bars at x = 8, 11, 13 and 16; the uneven gaps of 3, 2 and 3 make them
// look like a bar code.
QPainterPath scannerLines()
{
    return strokes({line({{4, 8}, {4, 4}, {8, 4}}), line({{16, 4}, {20, 4}, {20, 8}}),
                    line({{20, 16}, {20, 20}, {16, 20}}), line({{8, 20}, {4, 20}, {4, 16}}),
                    line({{8, 8}, {8, 16}}), line({{11, 8}, {11, 16}}), line({{13, 8}, {13, 16}}),
                    line({{16, 8}, {16, 16}})});
}

QPainterPath infoLines()
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), 9, 9);
    return strokes({path, line({{12, 11}, {12, 17}}), line({{12, 7.5}, {12, 8}})});
}

// The shield goes through line(), not closed(), so its list ends by repeating the first point (12,
// 3).
QPainterPath adminLines()
{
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
}

// Three rows of keys, the last the space bar.
QPainterPath keyboardLines()
{
    // Keys are strokes 0.5 long that the line width thickens into dots. The second row's three
    // keys sit in the gaps between the four above.
    return strokes({box(2.5, 6, 19, 12), line({{6, 9.5}, {6.5, 9.5}}),
                    line({{9.5, 9.5}, {10, 9.5}}), line({{13.5, 9.5}, {14, 9.5}}),
                    line({{17.5, 9.5}, {18, 9.5}}), line({{7.5, 12}, {8, 12}}),
                    line({{11.5, 12}, {12, 12}}), line({{15.5, 12}, {16, 12}}),
                    line({{8, 14.8}, {16, 14.8}})});
}

QPainterPath warningLines()
{
    return strokes({closed({{12, 3.5}, {21.5, 20}, {2.5, 20}}), exclamation(9.5, 14, 16.8)});
}

// Both hands are one stroke bent at the centre (12, 12), so they share a join there instead of two
// line ends.
QPainterPath clockLines()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 8.5, 8.5);
    p.moveTo(12, 7);
    p.lineTo(12, 12);
    p.lineTo(15.5, 14);
    return p;
}

// A square from 3.5 to 20.5 with 5 cut off each corner: the straight sides are 7 long and the
// slanting ones about 7.07, close enough to look regular.
QPainterPath reportLines()
{
    return strokes({closed({{8.5, 3.5},
                            {15.5, 3.5},
                            {20.5, 8.5},
                            {20.5, 15.5},
                            {15.5, 20.5},
                            {8.5, 20.5},
                            {3.5, 15.5},
                            {3.5, 8.5}}),
                    exclamation(7.5, 12.5, 15.8)});
}

// Qt measures arc angles in degrees anticlockwise from three o'clock, so the sweeps of -150 turn
// clockwise: from 160 to 10 and from -20 to -170. That leaves a gap of 30 degrees after each arc
// for its arrow head.
QPainterPath syncLines()
{
    QPainterPath p;
    p.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 160);
    p.arcTo(QRectF(4.5, 4.5, 15, 15), 160, -150);
    p.moveTo(16.5, 9.5);
    p.lineTo(19.6, 10.6);
    p.lineTo(20.8, 7.4);
    // Without this move arcTo would draw a line from the first arrow head to the start of the
    // second arc. The second head is the first turned half round about (12, 12), so the two must
    // be changed as a pair.
    p.arcMoveTo(QRectF(4.5, 4.5, 15, 15), -20);
    p.arcTo(QRectF(4.5, 4.5, 15, 15), -20, -150);
    p.moveTo(7.5, 14.5);
    p.lineTo(4.4, 13.4);
    p.lineTo(3.2, 16.6);
    return p;
}

// The bolt's last three corners are its first three turned half round about (12, 12), which keeps
// it centred in the circle.
QPainterPath offlineBoltLines()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 12), 9, 9);
    p.moveTo(13, 6.5);
    p.lineTo(9, 12.8);
    p.lineTo(12.5, 12.8);
    p.lineTo(11, 17.5);
    p.lineTo(15, 11.2);
    p.lineTo(11.5, 11.2);
    p.closeSubpath();
    return p;
}

QPainterPath chatLines()
{
    QPainterPath p;
    // A round bubble with its tail at the lower left.
    p.arcMoveTo(QRectF(3, 3, 18, 18), 215);
    // The clockwise sweep ends at -125, that is 235 degrees, leaving 20 degrees open at the lower
    // left. The line to (3.2, 20.8) and the closing edge back to 215 degrees form the tail there.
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
    return p;
}

QPainterPath supportAgentLines()
{
    QPainterPath p;
    p.addEllipse(QPointF(12, 11.5), 4.5, 5);
    // The headset's band, its two ear pieces and the microphone reaching to the mouth.
    p.arcMoveTo(QRectF(4.5, 3.5, 15, 15), 180);
    // The band passes over the top from (4.5, 11) to (19.5, 11); both ends fall inside the ear
    // pieces, which span y 10 to 14.5.
    p.arcTo(QRectF(4.5, 3.5, 15, 15), 180, -180);
    p.addRoundedRect(QRectF(3.5, 10, 2.5, 4.5), 1, 1);
    p.addRoundedRect(QRectF(18, 10, 2.5, 4.5), 1, 1);
    // Starts on the lower edge of the right ear piece, so moving that piece means moving this
    // point.
    p.moveTo(19.2, 14.5);
    p.cubicTo(19.2, 17.5, 17, 19, 13.5, 19);
    p.moveTo(7, 21);
    p.cubicTo(7.5, 19.3, 9.2, 18.2, 10.5, 18);
    return p;
}

// Four corners turned inwards.
QPainterPath exitFullScreenLines()
{
    QPainterPath path;
    for (const double x : {9.0, 15.0})
        for (const double y : {4.0, 20.0}) {
            // Each corner is drawn from the edge inwards and then out to the side: x = 9, y = 4
            // gives (9, 4), (9, 9), (4, 9). The other three mirror it about the grid's centre
            // lines.
            const double inward = y < 12 ? 5 : -5;
            path.addPath(line({{x, y}, {x, y + inward}, {x < 12 ? x - 5 : x + 5, y + inward}}));
        }
    return path;
}

QPainterPath hideKeyboardLines()
{
    // The board ends at y = 14.5, leaving space for the downward chevron from 17.5 to 21.
    QPainterPath path;
    path.addRoundedRect(QRectF(2.5, 3.5, 19, 11), 2, 2);
    for (const double x : {6.0, 9.5, 13.0, 16.5})
        path.addRect(QRectF(x, 6.5, 1.2, 1.2));
    path.addPath(line({{7.5, 11.3}, {16.5, 11.3}}));
    path.addPath(line({{8.5, 17.5}, {12, 21}, {15.5, 17.5}}));
    return path;
}

QPainterPath pathOf(Icon icon)
{
    // There is no default, so compilers that check enum switches can report an Icon that has no
    // drawing. Icons that name a side are drawn here in one direction only; drawnIcon turns them.
    switch (icon) {
    case Icon::dashboard:
        // Two columns of tiles, 9 and 5 high on the left, 5 and 9 on the right. Each column fills
        // y 4 to 20 with a gap of 2.
        return outline("R4 4 7 9 1.5 R13 4 7 5 1.5 R13 11 7 9 1.5 R4 15 7 5 1.5");
    case Icon::cart:
        return outline("M3 4H5.5L8 15.5H18L20 7.5H6.5 O9 19.5 1.3 O17 19.5 1.3");
    case Icon::box:
        return outline("R4.5 7 15 12.5 1.5 M4.5 11H19.5 M10 14.5H14 M6.5 7L8 4.5H16L17.5 7");
    case Icon::warehouse:
        return outline("M3 20V9L12 4L21 9V20 M7 20V13H17V20 M7 16.5H17");
    case Icon::truck:
        return outline("R2.5 6 11.5 10 1 M14 9.5H18L21.5 13V16H14 O7 17.5 2 O17.5 17.5 2");
    case Icon::twoPeople:
        return outline("O9 8 3 M3.5 19C3.5 14.5 14.5 14.5 14.5 19 O16.5 9 2.5 "
                       "M16.5 13.6C19 13.6 21 15 21 18.5");
    case Icon::globe:
        return outline("O12 12 8.5 M3.5 12H20.5 M12 3.5C8.5 7.5 8.5 16.5 12 20.5 "
                       "M12 3.5C15.5 7.5 15.5 16.5 12 20.5");
    case Icon::wallet:
        // The closing "M16.8 12.5H16.9" is a stroke 0.1 long that shows as a dot of the line's
        // width. The devices, terminal and office building use the same means for their dots.
        return outline("R3 5.5 18 14 2.5 M21 10H16.5C15 10 14 11 14 12.5C14 14 15 15 16.5 15H21 "
                       "M16.8 12.5H16.9");
    case Icon::barChart:
        return outline("M6 19V12 M12 19V5 M18 19V9");
    case Icon::groupPeople:
        return outline(
            "O12 7.5 2.7 M7 18.5C7 13.5 17 13.5 17 18.5 O5.5 10 2 "
            "M2.5 17.5C2.5 15 4 13.8 6 13.8 O18.5 10 2 M21.5 17.5C21.5 15 20 13.8 18 13.8");
    case Icon::gear:
        return gearOutline({12, 12}, 2.8, 6.2, 8.8);
    case Icon::calendarDay:
        return outline("R4 5 16 15 2 M4 10H20 M8 3V7 M16 3V7 R8 13 4 3.5 0.8");
    case Icon::boxPlus:
        return outline("R2.5 7 12.5 12 1.5 M2.5 11H15 M4.5 7L6 4.5H11.5L13 7 "
                       "M19.5 14V20 M16.5 17H22.5");
    case Icon::categoryShapes:
        return outline("O7.5 7.5 3.5 M16.5 3.5L20.5 11H12.5Z R4 13.5 7 7 1 O16.5 17 3.5");
    case Icon::clipboardClock:
        // The first two rectangles, board and clip, are repeated in `clipboard` and
        // `clipboardReturn`; change them in all three to keep the icons alike.
        return outline("R5 4.5 14 16.5 2 R9 2.5 6 4 1 O12 14 4 M12 12V14L13.5 15");
    case Icon::twoWayArrows:
        return outline("M4 8H18 M14 4L18 8L14 12 M20 16H6 M10 12L6 16L10 20");
    case Icon::historyClock:
        return outline("O13 12.5 7 M13 9V12.5L15.5 14 M2.5 10.5L5 13.5L7.5 10.5");
    case Icon::sliders:
        return outline("M4 6H10.8 M15.2 6H20 O13 6 2.2 M4 12H6.8 M11.2 12H20 O9 12 2.2 "
                       "M4 18H13.8 M18.2 18H20 O16 18 2.2");
    case Icon::checklist:
        return outline("M4 6.5L5.5 8L8 5 M11 6.5H20 M4 12L5.5 13.5L8 10.5 M11 12H20 "
                       "M4 17.5L5.5 19L8 16 M11 17.5H20");
    case Icon::swapArrows:
        return outline("M7 4V18 M3.5 14.5L7 18L10.5 14.5 M17 20V6 M13.5 9.5L17 6L20.5 9.5");
    case Icon::clipboard:
        return outline("R5 4.5 14 16.5 2 R9 2.5 6 4 1 M8.5 11H15.5 M8.5 15H13");
    case Icon::inboxArrow:
        return outline("M4 14V19.5H20V14 M4 14H8.5L10 16H14L15.5 14H20 M12 3V11 "
                       "M8.5 7.5L12 11L15.5 7.5");
    case Icon::clipboardReturn:
        return outline("R5 4.5 14 16.5 2 R9 2.5 6 4 1 M15 16V12H9.5 M11.5 10L9.5 12L11.5 14");
    case Icon::billPage:
        return outline("M6 3H14L18 7V21H6Z M14 3V7H18 M9 11H15 M9 14.5H15 M9 18H12.5");
    case Icon::shoppingBag:
        return outline("M5 8H19L18 20.5H6Z M9 10V6.5C9 3.5 15 3.5 15 6.5V10");
    case Icon::storefront:
        return outline("M4 9L5.5 4H18.5L20 9 M4 9C4 12 8 12 8 9C8 12 12 12 12 9C12 12 16 12 16 9"
                       "C16 12 20 12 20 9 M5 11.5V20H19V11.5 M10 20V15H14V20");
    // The gear's teeth reach 5.6 from the centre, to 17.6 at most, well inside the frame's edge at
    // 21.
    case Icon::gearInFrame: {
        QPainterPath path = outline("R3 3 18 18 3");
        path.addPath(gearOutline({12, 12}, 1.8, 3.8, 5.6));
        return path;
    }
    case Icon::receipt:
        return outline("M6 20V4H18V20L15 18.5L12 20L9 18.5Z M9 9H15 M9 13H15");
    case Icon::bank:
        return outline("M3 9L12 4L21 9Z M5.5 11V17 M10 11V17 M14 11V17 M18.5 11V17 "
                       "M4 17.5H20 M3 20.5H21");
    case Icon::insights:
        return outline("M4 4V20H20 M7 15L11 10.5L14 13L19 7");
    case Icon::passwordDots:
        return outline("R2.5 7 19 10 3 O7 12 0.6 O12 12 0.6 O17 12 0.6");
    case Icon::shopFront:
        return outline("M3 10H21 M4.5 10L6 4.5H18L19.5 10 M5 10V20H19V10 M8 20V14H11V20 "
                       "M13.5 14H16.5V17H13.5Z");
    case Icon::devices:
        return outline("R2.5 4.5 14 10 1.5 M6.5 19H12.5 M9.5 14.5V19 R17 8.5 4.5 11 1 "
                       "M19.25 17V17.1");
    case Icon::posTerminal:
        return outline("R5 3 14 18 2 R8 6 8 4 0.5 M8.5 14H8.6 M12 14H12.1 M15.5 14H15.6 "
                       "M8.5 17.5H8.6 M12 17.5H12.1 M15.5 17.5H15.6");
    case Icon::ruleList:
        return outline("M3.5 6H12 M3.5 12H12 M3.5 18H12 M15 6L16.5 7.5L19.5 4.5 "
                       "M15 12L16.5 13.5L19.5 10.5 M15 18L16.5 19.5L19.5 16.5");
    case Icon::longReceipt:
        return outline("M7 21.5V2.5H17V21.5L15 20.5L13 21.5L11 20.5L9 21.5Z M10 7H14 M10 10.5H14 "
                       "M10 14H14");
    case Icon::officeBuilding:
        return outline("M4 21V4H14V21 M14 9H20V21 M2.5 21H21.5 M7 7.5H7.1 M11 7.5H11.1 M7 11H7.1 "
                       "M11 11H11.1 M7 14.5H7.1 M11 14.5H11.1 M17 12.5H17.1 M17 16H17.1");
    case Icon::search:
        return outline("O10.5 10.5 6 M15 15L20 20");
    // Both names share one drawing that points right; drawnIcon mirrors whichever of them needs to
    // point left.
    case Icon::doubleArrowEnd:
    case Icon::doubleArrowStart:
        return outline("M6 6L12 12L6 18 M12 6L18 12L12 18");
    // Drawn pointing right although it names the start: pointsToStart makes drawnIcon turn it left
    // in a left-to-right layout.
    case Icon::arrowStart:
        return outline("M5 12H19 M13 6L19 12L13 18");
    case Icon::expandMore:
        return outline("M6 9L12 15L18 9");
    case Icon::eye:
        // The space closing the first literal is needed: the two literals are joined, and without
        // it 17 and 2.5 would be read as 172.5.
        return outline("M2.5 12C5 7 8.5 5 12 5C15.5 5 19 7 21.5 12C19 17 15.5 19 12 19C8.5 19 5 17 "
                       "2.5 12Z O12 12 3");
    // The same eye as above with a stroke across it; the outline is written out twice, so edit
    // both.
    case Icon::eyeCrossed:
        return outline("M2.5 12C5 7 8.5 5 12 5C15.5 5 19 7 21.5 12C19 17 15.5 19 12 19C8.5 19 5 17 "
                       "2.5 12Z O12 12 3 M4 4L20 20");
    case Icon::lock:
        return outline("R5 10.5 14 10 2 M8 10.5V7.5C8 2.5 16 2.5 16 7.5V10.5 M12 14.5V16.5");
    case Icon::copy:
        return outline("R8.5 8.5 12 12 2 M15.5 8.5V5.5C15.5 4.4 14.6 3.5 13.5 3.5H5.5C4.4 3.5 3.5 "
                       "4.4 3.5 5.5V13.5C3.5 14.6 4.4 15.5 5.5 15.5H8.5");
    case Icon::mail:
        return outline("R3 5.5 18 13 2 M3.5 7L12 13L20.5 7");
    case Icon::upload:
        return outline("M4 15V19.5H20V15 M12 15V4 M7.5 8.5L12 4L16.5 8.5");
    case Icon::edit:
        return outline("M4 20H8L19 9L15 5L4 16Z M12.5 7.5L16.5 11.5");
    case Icon::camera:
        return outline("R3 7 18 12.5 2 M8.5 7L10 4.5H14L15.5 7 O12 13 3.2");
    case Icon::qrCode:
        return outline("R4 4 6 6 1 R14 4 6 6 1 R4 14 6 6 1 M14 14H16.5V16.5H14Z M18 18H20V20H18Z "
                       "M14 19.5V20 M19.5 14V15");
    // A radius of 5 on a height of 10 rounds the ends into half circles. The knobs at x = 16.5 and
    // 7.5 mirror each other about x = 12, so each stays in place on its track when the switch is
    // turned.
    case Icon::toggleOn:
        return outline("R2.5 7 19 10 5 O16.5 12 2.6 O16.5 12 0.8");
    case Icon::toggleOff:
        return outline("R2.5 7 19 10 5 O7.5 12 2.6");
    case Icon::lowPriority:
        return outline("M4 6H14 M4 11H11 M4 16H8 M17.5 6V19 M14.5 16L17.5 19L20.5 16");
    case Icon::moreHorizontal:
        return outline("O5.5 12 0.9 O12 12 0.9 O18.5 12 0.9");
    case Icon::chevronEnd:
        return line({{9.5, 6.5}, {15, 12}, {9.5, 17.5}});
    case Icon::arrowUp:
        return strokes({line({{12, 19}, {12, 5}}), line({{6, 11}, {12, 5}, {18, 11}})});
    case Icon::arrowDown:
        return strokes({line({{12, 5}, {12, 19}}), line({{6, 13}, {12, 19}, {18, 13}})});
    case Icon::plus:
        return strokes({line({{12, 5}, {12, 19}}), line({{5, 12}, {19, 12}})});
    case Icon::minus:
        return line({{5, 12}, {19, 12}});
    case Icon::cross:
        return strokes({line({{6.5, 6.5}, {17.5, 17.5}}), line({{17.5, 6.5}, {6.5, 17.5}})});
    case Icon::bin:
        return binLines();
    case Icon::download:
        return downloadLines();
    case Icon::personAdd:
        return personAddLines();
    case Icon::block:
        return blockLines();
    // Cash in and cash out use the same diagonal in opposite directions. Neither is in namesASide,
    // so they look the same in right-to-left layouts.
    case Icon::cashIn:
        return strokes({line({{17, 7}, {7, 17}}), line({{7, 9}, {7, 17}, {15, 17}})});
    case Icon::cashOut:
        return strokes({line({{7, 17}, {17, 7}}), line({{9, 7}, {17, 7}, {17, 15}})});
    case Icon::printer:
        return strokes(
            {box(4, 9, 16, 8), line({{7, 9}, {7, 4}, {17, 4}, {17, 9}}), box(7, 14, 10, 6, 1)});
    case Icon::scanner:
        return scannerLines();
    case Icon::monitor:
        return strokes({box(3, 4, 18, 12), line({{12, 16}, {12, 20}}), line({{8, 20}, {16, 20}})});
    case Icon::info:
        return infoLines();
    case Icon::admin:
        return adminLines();
    case Icon::keyboard:
        return keyboardLines();
    case Icon::warning:
        return warningLines();
    case Icon::clock:
        return clockLines();
    case Icon::report:
        return reportLines();
    case Icon::sync:
        return syncLines();
    case Icon::cloud:
        return cloudOutline();
    case Icon::cloudOff:
        return strokes({cloudOutline(), line({{3.5, 3.5}, {20.5, 20.5}})});
    case Icon::cloudDone:
        return strokes({cloudOutline(), line({{8.8, 13}, {11, 15.2}, {15.2, 11}})});
    case Icon::cloudUpload:
        return strokes({cloudOutline(), line({{12, 16}, {12, 10.5}}),
                        line({{9.5, 13}, {12, 10.5}, {14.5, 13}})});
    case Icon::offlineBolt:
        return offlineBoltLines();
    case Icon::chat:
        return chatLines();
    case Icon::supportAgent:
        return supportAgentLines();
    case Icon::minimize:
        return line({{6, 17}, {18, 17}});
    case Icon::exitFullScreen:
        return exitFullScreenLines();
    case Icon::backspace:
        // The key points left in every layout, since namesASide leaves it out.
        return strokes({closed({{9, 5.5}, {21, 5.5}, {21, 18.5}, {9, 18.5}, {2.5, 12}}),
                        line({{11.5, 9}, {17.5, 15}}), line({{17.5, 9}, {11.5, 15}})});
    case Icon::enter:
        return strokes(
            {line({{19, 5}, {19, 14}, {5, 14}}), line({{9.5, 9.5}, {5, 14}, {9.5, 18.5}})});
    case Icon::hideKeyboard:
        return hideKeyboardLines();
    case Icon::shift:
        return shiftArrow(3.5, 19.5);
    case Icon::capsLock:
        return strokes({shiftArrow(2.5, 16), line({{8.5, 20.5}, {15.5, 20.5}})});
    }
    // Reached only by a value outside the cases above; the path is then empty.
    return {};
}

// The set's regular line is 1.8; the icons of the till, the status marks and the window bar
// were drawn with lines of their own.
double regularLine(Icon icon)
{
    // Asked only for the regular weight. A new icon falls to the default 1.8 unless it is listed
    // here.
    switch (icon) {
    case Icon::chat:
        return 1.7;
    case Icon::hideKeyboard:
        return 1.6;
    case Icon::chevronEnd:
        return 2.2;
    case Icon::arrowUp:
    case Icon::arrowDown:
        return 2.4;
    case Icon::plus:
    case Icon::minus:
    case Icon::cross:
    case Icon::bin:
    case Icon::download:
    case Icon::personAdd:
    case Icon::block:
    case Icon::cashIn:
    case Icon::cashOut:
    case Icon::printer:
    case Icon::scanner:
    case Icon::monitor:
    case Icon::info:
    case Icon::admin:
    case Icon::keyboard:
    case Icon::warning:
    case Icon::clock:
    case Icon::report:
    case Icon::sync:
    case Icon::cloud:
    case Icon::cloudOff:
    case Icon::cloudDone:
    case Icon::cloudUpload:
    case Icon::minimize:
    case Icon::exitFullScreen:
    case Icon::enter:
        return 2.0;
    default:
        return 1.8;
    }
}

bool pointsToStart(Icon icon)
{
    // Matters only for icons that namesASide lists too, because drawnIcon asks that first.
    return icon == Icon::doubleArrowStart || icon == Icon::arrowStart;
}

bool namesASide(Icon icon)
{
    // An icon missing from this list is drawn the same in both directions, so a new one that names
    // a side has to be added here.
    return icon == Icon::doubleArrowStart || icon == Icon::doubleArrowEnd ||
        icon == Icon::arrowStart || icon == Icon::chevronEnd || icon == Icon::toggleOn ||
        icon == Icon::toggleOff;
}

QIcon drawnIcon(Icon icon, IconWeight weight, Qt::LayoutDirection direction)
{
    // The mirror maps x to 24 - x, so the chevron's tip moves from 15 to 9. In a left-to-right
    // layout `arrowStart` is turned and `chevronEnd` is not; in a right-to-left one it is the
    // other way round, as the start is then on the right.
    QPainterPath path = pathOf(icon);
    // The arrows and the chevron are drawn pointing right and the switches with their end on the
    // right; they turn round when that is not the side named.
    if (namesASide(icon) && (pointsToStart(icon) != (direction == Qt::RightToLeft)))
        path = QTransform(-1, 0, 0, 1, 24, 0).map(path);
    // Bold is 2.6 for every icon whatever its regular line, so the arrows at 2.4 thicken far less
    // than the icons at 1.8.
    return strokedIcon(path, weight == IconWeight::bold ? 2.6 : regularLine(icon));
}

} // namespace

QIcon appIcon(Icon icon, IconWeight weight, Qt::LayoutDirection direction)
{
    // Filled as icons are first asked for and never emptied. It is changed without a lock, so
    // calls must stay on one thread, the GUI thread in a Qt program.
    static QHash<int, QIcon> drawn;
    // Weight and direction each take one bit below the icon's number: `cart` (1), bold,
    // right-to-left gives 4 + 2 + 1 = 7, and `box` (2) starts at 8. A third weight would run into
    // the next icon's keys, so the factors would have to grow.
    const int key = static_cast<int>(icon) * 4 + static_cast<int>(weight) * 2 +
        (direction == Qt::RightToLeft ? 1 : 0);
    auto found = drawn.constFind(key);
    if (found == drawn.cend())
        found = drawn.insert(key, drawnIcon(icon, weight, direction));
    // The copy shares its data with the stored icon, which is what lets later drawing be cached
    // per icon.
    return *found;
}

} // namespace pos::app
