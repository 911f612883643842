// The icon of an on/off switch button: the kit's switch glyph with its knob at the end of the line
// when on, at the start when off, in `direction`.
#pragma once

#include <QIcon>

namespace pos::app {

QIcon switchIcon(bool on, Qt::LayoutDirection direction);

} // namespace pos::app
