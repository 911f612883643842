// Loads the business's locations for the stock screens that start from them, as a filter over
// a list or the choices of a form.
#include "pos_app/screens/back_office/stock/places_loader.h"

namespace pos::app {

ManagerLoader<std::vector<Place>>*
placesLoader(Providers& providers, std::function<QWidget*(const std::vector<Place>& places)> build)
{
    return new ManagerLoader<std::vector<Place>>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<std::vector<Place>>> {
            co_return (co_await api.places()).items;
        },
        [build = std::move(build)](const std::vector<Place>& places, std::function<void()>) {
            return build(places);
        });
}

} // namespace pos::app
