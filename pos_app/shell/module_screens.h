// The screens of the back-office modules, by module id. The screen issues add their rows to the
// table; a module whose screen is not there yet opens an empty page named after it.
#pragma once

#include "pos_app/shell/business_modules.h"

namespace pos::app {

// Never empty: without a screen of its own the module gets an empty page whose objectName is
// "module-" and the id.
ScreenFactory moduleScreen(const QString& id);

} // namespace pos::app
