// The icon of an on/off switch button: a track with its knob at the end when on, at the start
// when off.
#pragma once

#include <QIcon>

namespace pos::app {

QIcon switchIcon(bool on);

} // namespace pos::app
