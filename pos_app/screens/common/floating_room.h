// The room a scrolled page leaves under its end for the button floating over its screen's
// lower corner, so the last row can always be scrolled out from under it.
#pragma once

class QWidget;

namespace pos::app {

// Says that a button `room` pixels tall, its margins included, floats over `screen`.
void reserveFloatingRoom(QWidget* screen, int room);

// Empty room at the end of a scrolled page: as tall as the floating button of the screen it is
// shown in, none on a screen without one.
QWidget* floatingRoom();

} // namespace pos::app
