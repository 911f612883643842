// The palette and the one style sheet of a theme. Screens name a control's look with the
// `variant` property ("filled", "outlined", "text", "card", "chip" ...) and never set colours.
#pragma once

class QPalette;
class QString;

namespace pos::app {

struct AppTheme;

QPalette themePalette(const AppTheme& theme);
QString themeStyleSheet(const AppTheme& theme);

} // namespace pos::app
