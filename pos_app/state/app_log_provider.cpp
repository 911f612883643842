// The app log of the local data folder.
#include "pos_app/state/app_log_provider.h"

#include "pos_app/platform/app_log.h"
#include "pos_app/platform/data_folder.h"

namespace pos::app {

const Provider<std::shared_ptr<const AppLog>> appLogProvider([](Ref) {
    return std::make_shared<const AppLog>(localDataDirectory());
});

} // namespace pos::app
