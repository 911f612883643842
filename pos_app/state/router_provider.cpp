// The app's one router.
#include "pos_app/state/router_provider.h"

namespace pos::app {

const Provider<std::shared_ptr<AppRouter>> routerProvider([](Ref) {
    return std::make_shared<AppRouter>();
});

} // namespace pos::app
