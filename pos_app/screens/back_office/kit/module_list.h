// The business functions of the current sessions, as the shell's navigation lists them. The
// screens sit below the shell and cannot read its catalogue, so the application root fills this
// seam (installScreenParts in pos_app/shell/installed_screen_parts.h); left empty, it lists
// nothing.
#pragma once

#include "pos_app/screens/back_office/kit/business_module.h"
#include "pos_app/state/providers.h"
#include "pos_app/state/view_watch.h"

#include <functional>
#include <vector>

namespace pos::app {

// Reads the sessions and whatever else decides the list through `watch`, so a view that builds
// from it is built again when they change; titles in `l`'s language.
using ModuleListSource =
    std::function<std::vector<BusinessModule>(ViewWatch& watch, const AppLocalizations& l)>;

// Functions have no equality, so neither has the seam: every new one counts as a change.
struct ModuleList {
    ModuleListSource source;
};

extern const Provider<ModuleList> moduleListProvider;

// The list for the current sessions; empty while nobody filled the seam.
std::vector<BusinessModule> currentModules(ViewWatch& watch, const AppLocalizations& l);

// The first module of `modules` with `id`, or null.
const BusinessModule* findModule(const std::vector<BusinessModule>& modules, QStringView id);

} // namespace pos::app
