// The glyphs of the icon set, each written as a short outline program on the 24 x 24 grid.
#include "pos_app/ui/glyphs.h"

#include "pos_app/ui/themed_icon.h"

#include <QPainterPath>
#include <QTransform>

#include <cctype>
#include <cmath>
#include <cstdlib>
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
    // A command stays in force until the next letter, so further numbers repeat it with new
    // arguments.
    char command = 'M';
    // strtod skips leading blanks and stops at the first character that cannot belong to the
    // number, so "4H5.5" gives 4 and leaves `at` on the H. That is why letters need no space
    // before them, while the numbers within one command are parted by blanks.
    auto number = [&at] {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        at = end;
        return value;
    };
    std::vector<double> args;
    while (*at) {
        if (std::isspace(static_cast<unsigned char>(*at)) || *at == ',') {
            ++at;
            continue;
        }
        // A letter only selects the command; its numbers are read on the next pass. Z has none, so
        // it acts here, drawing the last side back to where the subpath began.
        if (std::isalpha(static_cast<unsigned char>(*at))) {
            command = *at++;
            if (command == 'Z')
                path.closeSubpath();
            continue;
        }
        // Taken before any number is read, because H and V change one coordinate and keep the
        // other.
        const QPointF current = path.currentPosition();
        switch (command) {
        case 'M': {
            // x is read in a statement of its own because C++ does not fix the order in which call
            // arguments are evaluated; two number() calls in one argument list could swap x and y.
            const double x = number();
            path.moveTo(x, number());
            // As in SVG, further pairs after a move are lines: "M4 4 8 8" moves to 4,4 and draws
            // to 8,8.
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
            // The loop fixes the reading order, which six number() calls as arguments would not.
            args.clear();
            for (int i = 0; i < 6; ++i)
                args.push_back(number());
            path.cubicTo(args[0], args[1], args[2], args[3], args[4], args[5]);
            break;
        }
        case 'O': {
            // Declarators of one statement are evaluated from left to right, so these three reads
            // are in order.
            const double x = number(), y = number(), r = number();
            path.addEllipse(QPointF(x, y), r, r);
            break;
        }
        case 'R': {
            args.clear();
            for (int i = 0; i < 5; ++i)
                args.push_back(number());
            path.addRoundedRect(QRectF(args[0], args[1], args[2], args[3]), args[4], args[4]);
            break;
        }
        default:
            // An unknown letter reads no numbers, so `at` would stay put and the loop would never
            // end; the path built so far is returned instead. Numbers straight after a Z end here
            // too.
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
    for (int tooth = 0; tooth < 8; ++tooth) {
        // Steps of 45 degrees, the first tooth pointing right.
        const double angle = tooth * std::numbers::pi / 4;
        const QPointF direction(std::cos(angle), std::sin(angle));
        // Each tooth is a separate line from the rim outwards. With centre 12, rim 6.2 and tip 8.8
        // the first runs from x 18.2 to 20.8.
        path.moveTo(centre + direction * rim);
        path.lineTo(centre + direction * tip);
    }
    return path;
}

QPainterPath glyphOutline(Glyph glyph)
{
    // There is no default label, so a compiler that checks enum switches can point out a Glyph
    // added without a case. Outlines that name a side are written for one direction only;
    // glyphIcon mirrors them.
    switch (glyph) {
    case Glyph::dashboard:
        // The tiles keep gaps of 2 and fill 4 to 20 both ways: the first covers x 4 to 11 and y 4
        // to 13, the next column starts at 13 and the tile below at 15.
        return outline("R4 4 7 9 1.5 R13 4 7 5 1.5 R13 11 7 9 1.5 R4 15 7 5 1.5");
    case Glyph::cart:
        return outline("M3 4H5.5L8 15.5H18L20 7.5H6.5 O9 19.5 1.3 O17 19.5 1.3");
    case Glyph::box:
        return outline("R4.5 7 15 12.5 1.5 M4.5 11H19.5 M10 14.5H14 M6.5 7L8 4.5H16L17.5 7");
    case Glyph::warehouse:
        return outline("M3 20V9L12 4L21 9V20 M7 20V13H17V20 M7 16.5H17");
    case Glyph::truck:
        return outline("R2.5 6 11.5 10 1 M14 9.5H18L21.5 13V16H14 O7 17.5 2 O17.5 17.5 2");
    case Glyph::twoPeople:
        // A curve does not reach its control points: with ends at y 19 and controls at 14.5, the
        // shoulders peak at about 15.6.
        return outline("O9 8 3 M3.5 19C3.5 14.5 14.5 14.5 14.5 19 O16.5 9 2.5 "
                       "M16.5 13.6C19 13.6 21 15 21 18.5");
    case Glyph::globe:
        // The straight line and both curves end on the circle, 12 plus or minus 8.5 being 3.5 and
        // 20.5, so a new radius has to be carried into all of them.
        return outline("O12 12 8.5 M3.5 12H20.5 M12 3.5C8.5 7.5 8.5 16.5 12 20.5 "
                       "M12 3.5C15.5 7.5 15.5 16.5 12 20.5");
    case Glyph::wallet:
        // The last line is only 0.1 long, in effect a dot; posTerminal and officeBuilding use the
        // same form.
        return outline("R3 5.5 18 14 2.5 M21 10H16.5C15 10 14 11 14 12.5C14 14 15 15 16.5 15H21 "
                       "M16.8 12.5H16.9");
    case Glyph::barChart:
        return outline("M6 19V12 M12 19V5 M18 19V9");
    case Glyph::groupPeople:
        return outline(
            "O12 7.5 2.7 M7 18.5C7 13.5 17 13.5 17 18.5 O5.5 10 2 "
            "M2.5 17.5C2.5 15 4 13.8 6 13.8 O18.5 10 2 M21.5 17.5C21.5 15 20 13.8 18 13.8");
    case Glyph::gear:
        return gearOutline({12, 12}, 2.8, 6.2, 8.8);
    case Glyph::calendarDay:
        return outline("R4 5 16 15 2 M4 10H20 M8 3V7 M16 3V7 R8 13 4 3.5 0.8");
    case Glyph::boxPlus:
        return outline("R2.5 7 12.5 12 1.5 M2.5 11H15 M4.5 7L6 4.5H11.5L13 7 "
                       "M19.5 14V20 M16.5 17H22.5");
    case Glyph::categoryShapes:
        return outline("O7.5 7.5 3.5 M16.5 3.5L20.5 11H12.5Z R4 13.5 7 7 1 O16.5 17 3.5");
    case Glyph::clipboardClock:
        return outline("R5 4.5 14 16.5 2 R9 2.5 6 4 1 O12 14 4 M12 12V14L13.5 15");
    case Glyph::twoWayArrows:
        return outline("M4 8H18 M14 4L18 8L14 12 M20 16H6 M10 12L6 16L10 20");
    case Glyph::warningTriangle:
        return outline("M12 4L21 19.5H3Z M12 10V14 M12 16.8V17");
    case Glyph::historyClock:
        return outline("O13 12.5 7 M13 9V12.5L15.5 14 M2.5 10.5L5 13.5L7.5 10.5");
    case Glyph::sliders:
        // Each line is broken where its circle sits: the one at 13 with radius 2.2 reaches from
        // 10.8 to 15.2, just where the two pieces end. Moving a circle means moving both ends.
        return outline("M4 6H10.8 M15.2 6H20 O13 6 2.2 M4 12H6.8 M11.2 12H20 O9 12 2.2 "
                       "M4 18H13.8 M18.2 18H20 O16 18 2.2");
    case Glyph::checklist:
        return outline("M4 6.5L5.5 8L8 5 M11 6.5H20 M4 12L5.5 13.5L8 10.5 M11 12H20 "
                       "M4 17.5L5.5 19L8 16 M11 17.5H20");
    case Glyph::swapArrows:
        return outline("M7 4V18 M3.5 14.5L7 18L10.5 14.5 M17 20V6 M13.5 9.5L17 6L20.5 9.5");
    case Glyph::clipboard:
        return outline("R5 4.5 14 16.5 2 R9 2.5 6 4 1 M8.5 11H15.5 M8.5 15H13");
    case Glyph::inboxArrow:
        return outline("M4 14V19.5H20V14 M4 14H8.5L10 16H14L15.5 14H20 M12 3V11 "
                       "M8.5 7.5L12 11L15.5 7.5");
    case Glyph::clipboardReturn:
        return outline("R5 4.5 14 16.5 2 R9 2.5 6 4 1 M15 16V12H9.5 M11.5 10L9.5 12L11.5 14");
    case Glyph::billPage:
        return outline("M6 3H14L18 7V21H6Z M14 3V7H18 M9 11H15 M9 14.5H15 M9 18H12.5");
    case Glyph::shoppingBag:
        return outline("M5 8H19L18 20.5H6Z M9 10V6.5C9 3.5 15 3.5 15 6.5V10");
    case Glyph::storefront:
        // The scalloped edge is four curves of width 4 from x 4 to 20, each starting where the one
        // before ended and dipping to 11.25.
        return outline("M4 9L5.5 4H18.5L20 9 M4 9C4 12 8 12 8 9C8 12 12 12 12 9C12 12 16 12 16 9"
                       "C16 12 20 12 20 9 M5 11.5V20H19V11.5 M10 20V15H14V20");
    case Glyph::gearInFrame: {
        QPainterPath path = outline("R3 3 18 18 3");
        // The teeth reach from 6.4 to 17.6, which leaves 3.4 to the frame on every side.
        path.addPath(gearOutline({12, 12}, 1.8, 3.8, 5.6));
        return path;
    }
    case Glyph::receipt:
        return outline("M6 20V4H18V20L15 18.5L12 20L9 18.5Z M9 9H15 M9 13H15");
    case Glyph::bank:
        return outline("M3 9L12 4L21 9Z M5.5 11V17 M10 11V17 M14 11V17 M18.5 11V17 "
                       "M4 17.5H20 M3 20.5H21");
    case Glyph::insights:
        return outline("M4 4V20H20 M7 15L11 10.5L14 13L19 7");
    case Glyph::passwordDots:
        return outline("R2.5 7 19 10 3 O7 12 0.6 O12 12 0.6 O17 12 0.6");
    case Glyph::shopFront:
        return outline("M3 10H21 M4.5 10L6 4.5H18L19.5 10 M5 10V20H19V10 M8 20V14H11V20 "
                       "M13.5 14H16.5V17H13.5Z");
    case Glyph::devices:
        return outline("R2.5 4.5 14 10 1.5 M6.5 19H12.5 M9.5 14.5V19 R17 8.5 4.5 11 1 "
                       "M19.25 17V17.1");
    case Glyph::posTerminal:
        return outline("R5 3 14 18 2 R8 6 8 4 0.5 M8.5 14H8.6 M12 14H12.1 M15.5 14H15.6 "
                       "M8.5 17.5H8.6 M12 17.5H12.1 M15.5 17.5H15.6");
    case Glyph::ruleList:
        return outline("M3.5 6H12 M3.5 12H12 M3.5 18H12 M15 6L16.5 7.5L19.5 4.5 "
                       "M15 12L16.5 13.5L19.5 10.5 M15 18L16.5 19.5L19.5 16.5");
    case Glyph::longReceipt:
        return outline("M7 21.5V2.5H17V21.5L15 20.5L13 21.5L11 20.5L9 21.5Z M10 7H14 M10 10.5H14 "
                       "M10 14H14");
    case Glyph::officeBuilding:
        return outline("M4 21V4H14V21 M14 9H20V21 M2.5 21H21.5 M7 7.5H7.1 M11 7.5H11.1 M7 11H7.1 "
                       "M11 11H11.1 M7 14.5H7.1 M11 14.5H11.1 M17 12.5H17.1 M17 16H17.1");
    case Glyph::search:
        return outline("O10.5 10.5 6 M15 15L20 20");
    case Glyph::doubleArrowEnd:
    // Both share one outline pointing right; pointsToStart tells them apart when glyphIcon decides
    // whether to mirror.
    case Glyph::doubleArrowStart:
        return outline("M6 6L12 12L6 18 M12 6L18 12L12 18");
    case Glyph::arrowStart:
        return outline("M5 12H19 M13 6L19 12L13 18");
    case Glyph::expandMore:
        return outline("M6 9L12 15L18 9");
    case Glyph::eye:
        return outline("M2.5 12C5 7 8.5 5 12 5C15.5 5 19 7 21.5 12C19 17 15.5 19 12 19C8.5 19 5 17 "
                       "2.5 12Z O12 12 3");
    case Glyph::eyeCrossed:
        // Repeats the outline of Glyph::eye and adds the slash, so a change to the eye belongs in
        // both for the two to stay aligned.
        return outline("M2.5 12C5 7 8.5 5 12 5C15.5 5 19 7 21.5 12C19 17 15.5 19 12 19C8.5 19 5 17 "
                       "2.5 12Z O12 12 3 M4 4L20 20");
    case Glyph::lock:
        return outline("R5 10.5 14 10 2 M8 10.5V7.5C8 2.5 16 2.5 16 7.5V10.5 M12 14.5V16.5");
    case Glyph::copy:
        // The rear sheet stops at 15.5,8.5 and 8.5,15.5, on the edges of the front one. Its
        // corners have radius 2, with control points 1.1 from the ends, which comes close to a
        // quarter circle.
        return outline("R8.5 8.5 12 12 2 M15.5 8.5V5.5C15.5 4.4 14.6 3.5 13.5 3.5H5.5C4.4 3.5 3.5 "
                       "4.4 3.5 5.5V13.5C3.5 14.6 4.4 15.5 5.5 15.5H8.5");
    case Glyph::mail:
        return outline("R3 5.5 18 13 2 M3.5 7L12 13L20.5 7");
    case Glyph::upload:
        return outline("M4 15V19.5H20V15 M12 15V4 M7.5 8.5L12 4L16.5 8.5");
    case Glyph::download:
        return outline("M4 15V19.5H20V15 M12 4V15 M7.5 10.5L12 15L16.5 10.5");
    case Glyph::edit:
        return outline("M4 20H8L19 9L15 5L4 16Z M12.5 7.5L16.5 11.5");
    case Glyph::bin:
        return outline("M4 6.5H20 M9.5 6.5V4H14.5V6.5 M6 6.5L7 20.5H17L18 6.5 M10 10.5V16.5 "
                       "M14 10.5V16.5");
    case Glyph::plus:
        return outline("M12 5V19 M5 12H19");
    case Glyph::camera:
        return outline("R3 7 18 12.5 2 M8.5 7L10 4.5H14L15.5 7 O12 13 3.2");
    case Glyph::qrCode:
        return outline("R4 4 6 6 1 R14 4 6 6 1 R4 14 6 6 1 M14 14H16.5V16.5H14Z M18 18H20V20H18Z "
                       "M14 19.5V20 M19.5 14V15");
    case Glyph::toggleOn:
        // A corner radius of half the height makes the ends round, and the knob sits at the centre
        // of one end, 21.5 - 5 = 16.5. Mirrored, it lands at 7.5, where toggleOff has its knob
        // unmirrored; the small inner circle still tells the two apart.
        return outline("R2.5 7 19 10 5 O16.5 12 2.6 O16.5 12 0.8");
    case Glyph::toggleOff:
        return outline("R2.5 7 19 10 5 O7.5 12 2.6");
    case Glyph::lowPriority:
        return outline("M4 6H14 M4 11H11 M4 16H8 M17.5 6V19 M14.5 16L17.5 19L20.5 16");
    case Glyph::moreHorizontal:
        return outline("O5.5 12 0.9 O12 12 0.9 O18.5 12 0.9");
    }
    return {};
}

bool pointsToStart(Glyph glyph)
{
    // The switches count as not pointing to the start, so they are mirrored only in a
    // right-to-left layout.
    return glyph == Glyph::doubleArrowStart || glyph == Glyph::arrowStart;
}

bool namesASide(Glyph glyph)
{
    // A glyph not listed here looks the same in both directions.
    return glyph == Glyph::doubleArrowStart || glyph == Glyph::doubleArrowEnd ||
        glyph == Glyph::arrowStart || glyph == Glyph::toggleOn || glyph == Glyph::toggleOff;
}

} // namespace

QIcon glyphIcon(Glyph glyph, GlyphWeight weight, Qt::LayoutDirection direction)
{
    // For arrowStart, left to right mirrors the outline and right to left leaves it, since the
    // start is then on the right. The mirror maps x to 24 - x, so the arrow's tip goes from 19 to
    // 5 and stays on the grid.
    QPainterPath path = glyphOutline(glyph);
    // The arrows are drawn pointing right and the switches with their end on the right; they
    // turn round when that is not the side named.
    if (namesASide(glyph) && (pointsToStart(glyph) != (direction == Qt::RightToLeft)))
        path = QTransform(-1, 0, 0, 1, 24, 0).map(path);
    // Both weights use the same outline and differ only in this number.
    return strokedIcon(path, weight == GlyphWeight::bold ? 2.6 : 1.8);
}

} // namespace pos::app
