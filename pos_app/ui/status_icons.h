// The line icons of the till's status and support controls: warnings, sync states, the chat
// and support marks. All are drawn on the kit's 24 x 24 grid and tinted where they are shown.
#pragma once

#include <QIcon>

namespace pos::app {

QIcon warningIcon();      // a triangle with an exclamation mark
QIcon clockIcon();        // a clock face
QIcon reportIcon();       // an octagon with an exclamation mark
QIcon syncIcon();         // two arrows turning round
QIcon cloudOffIcon();     // a cloud crossed out
QIcon cloudDoneIcon();    // a cloud with a tick
QIcon cloudUploadIcon();  // a cloud with an upward arrow
QIcon cloudIcon();        // a plain cloud
QIcon offlineBoltIcon();  // a lightning bolt in a circle
QIcon chatIcon();         // a speech bubble with a telephone receiver
QIcon supportAgentIcon(); // a head with a headset

} // namespace pos::app
