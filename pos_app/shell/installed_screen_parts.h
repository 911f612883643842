// The views of the areas above the screens that the till pages show by key.
#pragma once

#include "pos_app/screens/common/screen_parts.h"

namespace pos::app {

// The sync problems list, the support entry and the device settings screens (those the screen
// table holds; the others stay empty); the manager area joins once its screen is built.
ScreenParts shellScreenParts();

// Makes `providers` give shellScreenParts() and the back-office modules' screens of the screen
// table, and the shell's module list (shellModules) to the screens; before anything reads them.
void installScreenParts(Providers& providers);

} // namespace pos::app
