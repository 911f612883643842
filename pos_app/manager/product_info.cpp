// A product of the catalogue as the back office reads it.
#include "pos_app/manager/product_info.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {
namespace {

using server_object::optionalObjectsOf;

// Reads a product row from the top down: each entry of "variants" becomes a VariantInfo, whose
// pack sizes and stock are read in turn by PackInfo and the helper here. A required field that
// does not read throws, and so gives up the whole product.
std::optional<std::map<std::string, core::Decimal>> stockOf(const Json& variant)
{
    // No list gives none, while an empty list gives an empty map, so callers can tell unsent stock
    // from no stock.
    if (!pulled::member(variant, "stock").is_array())
        return std::nullopt;
    std::map<std::string, core::Decimal> stock;
    for (
        auto& [location, quantity] : server_object::objectsOf(variant, "stock", [](const Json& e) {
            return std::pair{pulled::text(e, "location_id"), server_object::decimal(e, "quantity")};
        }))
        stock.insert_or_assign(std::move(location), std::move(quantity));
    return stock;
}

} // namespace

PackInfo PackInfo::fromJson(const Json& row)
{
    // Read only for its check: the id is not kept, but a pack without one is refused.
    pulled::text(row, "id");
    return PackInfo{pulled::text(row, "name"), server_object::decimal(row, "quantity"),
                    pulled::optionalWholeNumber(row, "price")};
}

VariantInfo VariantInfo::fromJson(const Json& row)
{
    return VariantInfo{
        pulled::text(row, "id"),
        pulled::optionalText(row, "name"),
        pulled::optionalText(row, "sku"),
        pulled::wholeNumber(row, "price"),
        optionalObjectsOf(row, "barcodes", [](const Json& b) { return pulled::text(b, "code"); }),
        optionalObjectsOf(row, "pack_sizes", PackInfo::fromJson),
        stockOf(row),
    };
}

ProductInfo ProductInfo::fromJson(const Json& row)
{
    // A missing approval status counts as approved, so awaitsApproval() is false for it.
    return ProductInfo{pulled::text(row, "id"), pulled::text(row, "name"),
                       server_object::trueUnlessFalse(row, "is_active"),
                       pulled::optionalText(row, "approval_status").value_or("approved"),
                       optionalObjectsOf(row, "variants", VariantInfo::fromJson)};
}

} // namespace pos::app
