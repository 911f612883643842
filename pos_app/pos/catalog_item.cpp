// The one-unit cart line of a listed variant.
#include "pos_app/pos/catalog_item.h"

namespace pos::app {

core::CartItem CatalogItem::toCartItem() const
{
    return core::CartItem({
        .variantId = variantId,
        .productName = name,
        .quantity = core::Decimal::fromInt(1),
        .unitPrice = price,
        .taxId = taxId,
        .taxRate = taxRate,
        .taxInclusive = taxInclusive,
    });
}

} // namespace pos::app
