// Loading the product editor.
#include "pos_app/screens/back_office/products/product_choices.h"

#include "pos_app/screens/back_office/kit/rows_of.h"

#include <nlohmann/json.hpp>

namespace pos::app {

bool ProductChoices::pending() const
{
    return product.value("approval_status", Json()) == "pending";
}

QCoro::Task<ProductChoices> loadProductChoices(const ManagerApi& api, std::string productId)
{
    ProductChoices choices;
    choices.product = dataObjectOf(
        co_await api.getJson(ManagerApi::resourcePath(QStringLiteral("products/"), productId)));
    choices.details = detailsOf(choices.product);
    choices.variants = variantsOf(choices.product);
    choices.categories = co_await api.getAllJson(QStringLiteral("categories"));
    choices.brands = co_await api.getAllJson(QStringLiteral("brands"));
    choices.units = co_await api.getAllJson(QStringLiteral("units"));
    choices.taxes = co_await api.getAllJson(QStringLiteral("taxes"));
    choices.places = co_await api.places();
    co_return choices;
}

} // namespace pos::app
