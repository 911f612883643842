// Picks the switch glyph of an on/off button: its knob at the line's end when on, at its start
// when off, mirrored for a right-to-left page.
#include "pos_app/screens/back_office/kit/switch_icon.h"

#include "pos_app/ui/glyphs.h"

namespace pos::app {

QIcon switchIcon(bool on, Qt::LayoutDirection direction)
{
    return glyphIcon(on ? Glyph::toggleOn : Glyph::toggleOff, GlyphWeight::regular, direction);
}

} // namespace pos::app
