// The push buttons of every screen, in the theme's three looks: made here so each is named by
// its control key and none becomes a dialog's default button.
#pragma once

#include <QString>

class QPushButton;

namespace pos::app {

// Filled for a page's main action, outlined for the others, text for the least prominent.
enum class ButtonLook { filled, outlined, text };

// A button named `key` showing `text` in `look`. It is never a default button: Enter in a field
// of a dialog or page does not press it, so one Enter cannot run an action twice.
QPushButton* themedButton(const QString& key, const QString& text, ButtonLook look);

} // namespace pos::app
