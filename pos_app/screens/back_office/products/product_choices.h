// What the product editor loads before it shows anything: the product, its variants, the four
// lists its details choose from and the business's locations.
#pragma once

#include "pos_app/screens/back_office/products/product_details.h"
#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

#include <string>
#include <vector>

namespace pos::app {

struct ProductChoices {
    EditedProduct product;
    // Every page read of each: a list cut short says so under its drop-down.
    AllPages<CatalogueEntry> categories;
    AllPages<CatalogueEntry> brands;
    AllPages<CatalogueEntry> units;
    AllPages<CatalogueEntry> taxes;
    AllPages<Place> places;
};

// GET products/<id>, then every page of the four lists, then the locations. An answer the
// editor cannot read (see EditedProduct::fromJson) fails the load.
QCoro::Task<ProductChoices> loadProductChoices(const ManagerApi& api, std::string productId);

} // namespace pos::app
