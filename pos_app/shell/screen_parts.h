// The views of the areas above the screens that the till pages show by key.
#pragma once

#include "pos_app/screens/till/screen_parts.h"

namespace pos::app {

// The sync problems list and the support entry; the device settings screens and the manager
// area join as their screens are built.
ScreenParts shellScreenParts();

// Makes `providers` give shellScreenParts(); before anything reads the table.
void installScreenParts(Providers& providers);

} // namespace pos::app
