// Loading the buying forms' choices.
#include "pos_app/screens/back_office/purchasing/buying_choices.h"

#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/common/page_frame.h"
#include "pos_app/state/back_office_clients.h"

namespace pos::app {
namespace {

// Fetches the suppliers and places a buying form offers and shapes them for its drop-downs.
// buyingChoicesLoader wraps loadBuyingChoices in a ManagerLoader, whose result goes to the
// caller's `build`, and the widget that returns is put in a scrolling body. The form then asks
// supplierEntries and placeEntries for its pairs, both made by this one template, which needs only
// a `name` and an `id` on each row.
template <class Entry>
std::vector<std::pair<QString, QString>> entriesOf(const std::vector<Entry>& rows)
{
    std::vector<std::pair<QString, QString>> entries;
    for (const Entry& row : rows)
        entries.emplace_back(QString::fromStdString(row.name), QString::fromStdString(row.id));
    return entries;
}

} // namespace

QCoro::Task<BuyingChoices> loadBuyingChoices(const ManagerApi& api)
{
    BuyingChoices choices;
    choices.suppliers = co_await purchasing_api::supplierChoices(api);
    // Asked for only once the suppliers have arrived; a failure in either call leaves no
    // half-filled choices.
    choices.places = co_await settings_api::places(api);
    co_return choices;
}

ManagerLoaderBase* buyingChoicesLoader(Providers& providers,
                                       std::function<QWidget*(const BuyingChoices&)> build)
{
    return new ManagerLoader<BuyingChoices>(
        providers,
        [](const ManagerApi& api) -> QCoro::Task<std::optional<BuyingChoices>> {
            co_return co_await loadBuyingChoices(api);
        },
        [build = std::move(build)](const BuyingChoices& choices, std::function<void()>) {
            return scrolledBody(build(choices), unpadded());
        });
}

std::vector<std::pair<QString, QString>> supplierEntries(const BuyingChoices& choices)
{
    // Name first, id second: ChoiceBox is filled with the pairs in this order.
    return entriesOf(choices.suppliers.items);
}

std::vector<std::pair<QString, QString>> placeEntries(const BuyingChoices& choices)
{
    return entriesOf(choices.places.items);
}

} // namespace pos::app
