// Reading the product editor's details and variants out of the product's answer.
#include "pos_app/manager/edited_product.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pos::app {
namespace {

using pulled::member;

// Turns the server's answer for one product into the details and variants that the product editor
// works on. EditedProduct::fromJson reads the details first, then each variant with its barcodes,
// packs and reorder levels, and last whether approval is pending. Missing lists and texts are
// tolerated, but a list of the wrong type or an entry that is no object throws, and with it the
// whole product is refused, so the editor never gets part of one.
QString textOf(const Json& object, const char* key)
{
    return QString::fromStdString(server_object::textFormOrEmpty(object, key));
}

// None when there is no text to show, which keeps an unset category or name apart from an empty
// one.
std::optional<QString> optionalTextOf(const Json& object, const char* key)
{
    const auto text = server_object::optionalTextForm(object, key);
    return text ? std::optional(QString::fromStdString(*text)) : std::nullopt;
}

// The list under `key`; absent or null is empty, anything else but a list is refused.
const Json& listIn(const Json& object, const char* key)
{
    // Static because the function returns a reference; a local empty list would be gone before the
    // caller's loop ran.
    static const Json empty = Json::array();
    const Json& list = member(object, key);
    if (list.is_null())
        return empty;
    if (!list.is_array())
        throw core::TypeError(std::string("\"") + key + "\" is not a list");
    return list;
}

// Hands back the entry itself once it is known to be an object; the list's name serves only the
// error message.
const Json& objectAt(const Json& entry, const char* list)
{
    if (!entry.is_object())
        throw core::TypeError(std::string("an entry of \"") + list + "\" is not an object");
    return entry;
}

// Every write about the entry names it by this id, so one that is not a text cannot be used.
QString idOf(const Json& entry, const char* list)
{
    // objectAt comes first, so an entry that is no object is reported as such and not as one
    // without an id.
    const Json& id = member(objectAt(entry, list), "id");
    if (!id.is_string())
        throw core::TypeError(std::string("an entry of \"") + list + "\" has no text id");
    return QString::fromStdString(id.get<std::string>());
}

// A barcode's id, none when it has no text one: the code is still shown.
std::optional<QString> barcodeIdOf(const Json& entry)
{
    const Json& id = member(objectAt(entry, "barcodes"), "id");
    return id.is_string() ? std::optional(QString::fromStdString(id.get<std::string>()))
                          : std::nullopt;
}

std::int64_t priceOf(const Json& variant)
{
    // A missing or null price reads as 0, while a fraction such as 12.5 or a text such as "12"
    // throws and is not rounded or converted.
    const Json& price = member(variant, "price");
    if (price.is_null())
        return 0;
    if (price.is_number_integer())
        return price.get<std::int64_t>();
    if (price.is_number_unsigned())
        throw core::TypeError("a variant's price is beyond 64 bits");
    throw core::TypeError("a variant's price is no whole number");
}

EditedVariant variantOf(const Json& row)
{
    // The id is read first, and with it the row is checked to be an object before its other
    // members are looked at.
    EditedVariant variant{.id = idOf(row, "variants")};
    variant.name = optionalTextOf(row, "name");
    variant.sku = textOf(row, "sku");
    variant.price = priceOf(row);
    // Only a JSON false switches the variant off: a missing or null "is_active" counts as active,
    // and so does the number 0.
    variant.active = member(row, "is_active") != false;
    // Braced values are evaluated from left to right, so barcodeIdOf has checked that the entry is
    // an object before its "code" is read.
    for (const Json& code : listIn(row, "barcodes"))
        variant.barcodes.push_back({barcodeIdOf(code), textOf(code, "code")});
    for (const Json& pack : listIn(row, "pack_sizes"))
        variant.packs.push_back(
            {idOf(pack, "pack_sizes"), textOf(pack, "name"), textOf(pack, "quantity")});
    for (const Json& level : listIn(row, "reorder_levels")) {
        // Reorder levels are known by their location and have no id read here, so the check that
        // idOf makes for packs is made directly.
        objectAt(level, "reorder_levels");
        variant.reorderLevels.push_back({textOf(level, "location_id"),
                                         textOf(level, "reorder_level"),
                                         textOf(level, "reorder_quantity")});
    }
    return variant;
}

ProductDetails detailsOf(const Json& product)
{
    // The two flags follow the variants' rule: anything but a JSON false, a missing value
    // included, counts as true.
    return {.name = textOf(product, "name"),
            .description = textOf(product, "description"),
            .categoryId = optionalTextOf(product, "category_id"),
            .brandId = optionalTextOf(product, "brand_id"),
            .unitId = optionalTextOf(product, "unit_id"),
            .taxId = optionalTextOf(product, "tax_id"),
            .taxInclusive = member(product, "tax_inclusive") != false,
            .active = member(product, "is_active") != false};
}

} // namespace

EditedProduct EditedProduct::fromJson(const Json& product)
{
    EditedProduct read{.details = detailsOf(product)};
    for (const Json& row : listIn(product, "variants"))
        read.variants.push_back(variantOf(row));
    // Any other status, or none, means not pending.
    read.pending = member(product, "approval_status") == "pending";
    return read;
}

QString variantTitle(const EditedVariant& variant, const QString& productName)
{
    // A name that is none and one that is empty both fall back to the product's name, so a product
    // "Tea" with an unnamed variant shows "Tea".
    return variant.name && !variant.name->isEmpty() ? *variant.name : productName;
}

} // namespace pos::app
