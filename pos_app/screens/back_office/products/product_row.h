// A product of the products list as one row: its name, the short facts about it and its price.
#pragma once

#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <functional>

namespace pos::app {

class AppLocalizations;

// "product-row-<id>": the name; the number of variants from two on, the first variant's SKU,
// "Inactive" and "Waiting for approval"; the price.
RowEntry productRow(const AppLocalizations& l, const ProductInfo& product,
                    std::function<void()> onTap);

// The one price all variants share, else "from" the lowest; empty for a product without
// variants, which has no price to show.
QString productPriceText(const AppLocalizations& l, const ProductInfo& product);

} // namespace pos::app
