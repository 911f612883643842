// Finding the main window of the copy of the program that already runs.
#pragma once

namespace pos::app {

// What marks the main window for another copy's search: its window class and role (the
// customer display window has the same class and another role).
inline constexpr auto mainWindowClass = "RovalenPOS";
inline constexpr auto mainWindowRole = "main";

// Brings the main window of another running process of this same executable to the front,
// restoring it when minimised; true when one was found. Nothing is sent to that process. On
// X11 only; Wayland or no display: false. Throws std::runtime_error when the search fails.
bool showRunningInstance();

} // namespace pos::app
