// Loads the business's locations for the stock screens that start from them, as a filter over
// a list or the choices of a form.
#include "pos_app/screens/back_office/stock/places_loader.h"

#include "pos_app/state/back_office_clients.h"

namespace pos::app {

ManagerLoader<AllPages<Place>>*
placesLoader(Providers& providers, std::function<QWidget*(const AllPages<Place>& places)> build)
{
    return new ManagerLoader<AllPages<Place>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<AllPages<Place>>> {
            co_return co_await settings_api::places(api);
        },
        [build = std::move(build)](const AllPages<Place>& places, std::function<void()>) {
            return build(places);
        });
}

} // namespace pos::app
