// Loads what the product editor needs before it shows: the product and its variants, the four
// lists its details choose from and the locations.
#include "pos_app/screens/back_office/products/product_choices.h"

namespace pos::app {

QCoro::Task<ProductChoices> loadProductChoices(const ManagerApi& api, std::string productId)
{
    ProductChoices choices;
    choices.product = co_await catalogue_api::productForEditing(api, productId);
    // The lists' own reader, as their screen and the new product's form read them.
    for (auto [list, into] : {std::pair(CatalogueList::categories, &choices.categories),
                              std::pair(CatalogueList::brands, &choices.brands),
                              std::pair(CatalogueList::units, &choices.units),
                              std::pair(CatalogueList::taxes, &choices.taxes)})
        *into = co_await catalogue_api::entries(api, list);
    choices.places = co_await settings_api::places(api);
    co_return choices;
}

} // namespace pos::app
