// The loader of the screens that start from the business's locations: a filter over a list, or
// a form that picks one.
#pragma once

#include "pos_app/screens/back_office/kit/manager_loader.h"

#include <functional>
#include <vector>

namespace pos::app {

// Loads every location once; `build` makes the content of them.
ManagerLoader<AllPages<Place>>*
placesLoader(Providers& providers, std::function<QWidget*(const AllPages<Place>& places)> build);

} // namespace pos::app
