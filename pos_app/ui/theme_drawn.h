// Widgets that take their whole look from the theme, never from the style sheet.
#pragma once

class QWidget;

namespace pos::app {

// `widget` is never polished by the style sheet: a widget that paints itself in the theme's
// fonts and colours (a themed text or icon, a list row) needs nothing from it, and the sheet's
// polish of one widget, matching every rule and building its palette and font, costs about as
// much as making and laying out the widget itself, paid for every text of a list of thousands.
// The widget then inherits neither the sheet's text colour nor its font: what it shows must
// name its colours. Called before the widget is first polished, so before it is shown or
// measured inside a themed window; a widget polished before it joins a themed window is
// restyled by the sheet as usual when it joins.
void drawnByThemeAlone(QWidget& widget);

} // namespace pos::app
