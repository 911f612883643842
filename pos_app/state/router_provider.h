// The app's one router, made on first read and kept for the life of the container.
#pragma once

#include "pos_app/router/app_router.h"
#include "pos_app/state/providers.h"

#include <memory>

namespace pos::app {

extern const Provider<std::shared_ptr<AppRouter>> routerProvider;

} // namespace pos::app
