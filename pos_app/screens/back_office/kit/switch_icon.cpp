// Picks the switch glyph of an on/off button: its knob at the line's end when on, at its start
// when off, mirrored for a right-to-left page.
#include "pos_app/screens/back_office/kit/switch_icon.h"

#include "pos_app/ui/icons.h"

namespace pos::app {

QIcon switchIcon(bool on, Qt::LayoutDirection direction)
{
    return appIcon(on ? Icon::toggleOn : Icon::toggleOff, IconWeight::regular, direction);
}

} // namespace pos::app
