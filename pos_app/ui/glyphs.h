// The app's icon set: line glyphs on the kit's 24 x 24 grid, drawn in whatever colour the widget
// tints them with. The bold weight marks the selected or active form of the same glyph.
#pragma once

#include <QIcon>

namespace pos::app {

enum class Glyph {
    // Places and groups of the back office
    dashboard,
    cart,
    box,
    warehouse,
    truck,
    twoPeople,
    globe,
    wallet,
    barChart,
    groupPeople,
    gear,
    // Back-office functions
    calendarDay,
    boxPlus,
    categoryShapes,
    clipboardClock,
    twoWayArrows,
    warningTriangle,
    historyClock,
    sliders,
    checklist,
    swapArrows,
    clipboard,
    inboxArrow,
    clipboardReturn,
    billPage,
    shoppingBag,
    storefront,
    gearInFrame,
    receipt,
    bank,
    insights,
    passwordDots,
    shopFront,
    devices,
    posTerminal,
    ruleList,
    longReceipt,
    officeBuilding,
    // Controls
    search,
    doubleArrowEnd,
    doubleArrowStart,
    arrowStart,
    expandMore,
    moreHorizontal,
    eye,
    eyeCrossed,
    lock,
    copy,
    mail,
    upload,   // an arrow up out of a tray
    download, // an arrow down into a tray
    edit,     // a pencil
    bin,
    plus,
    camera,
    qrCode,
    toggleOn,    // a switch with its knob at the end
    toggleOff,   // a switch with its knob at the start
    lowPriority, // lines shortening above an arrow down: a level to keep stock above
};

enum class GlyphWeight { regular, bold };

// Arrows and switches, which name a side (start, end), face the right way in `direction`.
QIcon glyphIcon(Glyph glyph, GlyphWeight weight = GlyphWeight::regular,
                Qt::LayoutDirection direction = Qt::LeftToRight);

} // namespace pos::app
