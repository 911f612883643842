// What the server says a scanned code is.
#include "pos_app/manager/barcode_hit.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

// Reads a scanned code's row, where the product sits inside the variant and the variant inside the
// row, and builds the label shown for it. An empty variant name counts as none, so the label never
// ends in a bare dash.
std::string BarcodeHit::label() const
{
    if (!variantName || variantName->empty())
        return productName;
    return productName + " \u2013 " + *variantName;
}

BarcodeHit BarcodeHit::fromJson(const Json& row)
{
    const Json& variant = pulled::object(row, "variant");
    const Json& product = pulled::object(variant, "product");
    BarcodeHit hit{pulled::text(row, "code"),
                   pulled::text(product, "id"),
                   pulled::text(product, "name"),
                   pulled::text(variant, "id"),
                   pulled::optionalText(variant, "name"),
                   std::nullopt,
                   std::nullopt};
    if (!pulled::member(row, "pack_size").is_null()) {
        const Json& pack = pulled::object(row, "pack_size");
        // The id is not kept; it is read only so that one of the wrong type fails the row.
        pulled::optionalText(pack, "id");
        hit.packName = pulled::optionalText(pack, "name");
        hit.packQuantity = server_object::decimal(pack, "quantity");
    }
    return hit;
}

} // namespace pos::app
