// The app's one icon set: line icons on the kit's 24 x 24 grid, one drawing each, drawn in black
// and tinted by whatever shows them (a button in its text colour, `ThemedIcon` in a theme colour).
#pragma once

#include <QIcon>

namespace pos::app {

enum class Icon {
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
    chevronEnd, // points to the end of the line: right in a left-to-right layout
    arrowUp,
    arrowDown,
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
    minus,
    cross, // also a window's close
    camera,
    qrCode,
    toggleOn,    // a switch with its knob at the end
    toggleOff,   // a switch with its knob at the start
    lowPriority, // lines shortening above an arrow down: a level to keep stock above
    personAdd,   // a head and shoulders beside a plus
    block,       // a circle struck through
    // The till: money, devices and help
    cashIn,  // an arrow into the drawer
    cashOut, // an arrow out of it
    printer,
    scanner,
    monitor,
    info,
    admin, // a shield with a tick
    keyboard,
    // Status and support
    warning, // a triangle with an exclamation mark
    clock,
    report, // an octagon with an exclamation mark
    sync,   // two arrows turning round
    cloud,
    cloudOff,
    cloudDone,
    cloudUpload,
    offlineBolt, // a lightning bolt in a circle
    chat,        // a speech bubble with a telephone receiver
    supportAgent,
    // The window bar and the on-screen keyboard
    minimize,
    exitFullScreen,
    backspace, // drawn for the keyboard's left-to-right rows
    enter,
    hideKeyboard,
    shift,
    capsLock,
};

// The bold weight marks the selected or active form of the same icon.
enum class IconWeight { regular, bold };

// Icons that name a side (the arrows and chevron to the start or end, the switches) face the right
// way in `direction`. The same arguments give the same QIcon, so what is drawn from it is drawn
// once per size, colour and pixel ratio (see `paintTintedIcon`).
QIcon appIcon(Icon icon, IconWeight weight = IconWeight::regular,
              Qt::LayoutDirection direction = Qt::LeftToRight);

} // namespace pos::app
