// Applying a theme to the application or to one window, and finding the theme a widget is drawn in.
#pragma once

class QWidget;

namespace pos::app {

struct AppTheme;

// Every window of the application: palette, font, style sheet.
void applyApplicationTheme(const AppTheme& theme);
// One window and its children only, for example the light-only customer display.
void applyTheme(const AppTheme& theme, QWidget& root);

// The theme of the nearest enclosing widget that one was applied to, else the application's,
// else the light theme of the brand.
const AppTheme& themeOf(const QWidget* widget);

} // namespace pos::app
