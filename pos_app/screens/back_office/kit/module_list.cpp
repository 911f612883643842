// The seam that hands the shell's module list to the screens.
#include "pos_app/screens/back_office/kit/module_list.h"

#include <algorithm>

namespace pos::app {

// Lets screens read the module list through a provider whose default has no source, in which case
// currentModules answers an empty list.
const Provider<ModuleList> moduleListProvider([](Ref) { return ModuleList{}; });

std::vector<BusinessModule> currentModules(ViewWatch& watch, const AppLocalizations& l)
{
    const ModuleList& list = watch.watch(moduleListProvider);
    return list.source ? list.source(watch, l) : std::vector<BusinessModule>{};
}

const BusinessModule* findModule(const std::vector<BusinessModule>& modules, QStringView id)
{
    const auto found = std::ranges::find_if(
        modules, [id](const BusinessModule& module) { return module.id == id; });
    // Points into the caller's vector, so it holds only while that vector lives unchanged.
    return found == modules.end() ? nullptr : &*found;
}

} // namespace pos::app
