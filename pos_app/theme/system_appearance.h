// Whether the operating system asks for dark windows.
#pragma once

#include <optional>

namespace pos::app {

// Qt 6.4 cannot ask the platform for its colour scheme, so this reads the lightness of the
// platform palette's window colour, as it was before the application set a palette of its own.
bool systemPrefersDark();

// Tests fix the answer; std::nullopt returns to the platform's.
void overrideSystemPrefersDark(std::optional<bool> prefersDark);

// Remembers the platform palette before an application palette replaces it.
void rememberPlatformAppearance();

// Reads the platform palette again after the platform's theme changed. With an application
// palette in place, it puts the platform's back for the moment of the reading, which sends the
// windows two palette changes.
void reconsiderPlatformAppearance();

} // namespace pos::app
