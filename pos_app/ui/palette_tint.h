// An icon kept in a colour of a widget's palette: the app's icons are drawn in black, which a
// dark theme would lose.
#pragma once

#include <QPalette>

#include <functional>

class QIcon;
class QObject;
class QWidget;

namespace pos::app {

// Hands `show` the icon filled with the `role` colour of `widget` at `size` logical pixels: now,
// once the widget is polished in its window, and again on every change of its palette or style
// (a change of theme) and of its enabled state (the colour group the colour is read from). It
// keeps doing so while `owner` (the widget or a part of it) lives; a later call for the same
// owner replaces the earlier one.
void keepTinted(QObject* owner, QWidget* widget, const QIcon& icon, int size,
                QPalette::ColorRole role, std::function<void(const QIcon&)> show);

} // namespace pos::app
