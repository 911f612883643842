// The buttons of a back-office page's actions, in the three looks of the theme.
#pragma once

#include <QString>

class QPushButton;

namespace pos::app {

// Filled for the page's main action, outlined for the others, text for the least prominent.
enum class ButtonLook { filled, outlined, text };

// A button named `key` that is never the default: Enter in a field of the page does not press it.
QPushButton* pageButton(const QString& text, const QString& key, ButtonLook look);

} // namespace pos::app
