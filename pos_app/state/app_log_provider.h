// The app log as a provider, for screens that log what they cannot show.
#pragma once

#include "pos_app/state/providers.h"

#include <memory>

namespace pos::app {

class AppLog;

// The log in the local data folder.
extern const Provider<std::shared_ptr<const AppLog>> appLogProvider;

} // namespace pos::app
