// Reading the editor's variants out of the product's answer.
#include "pos_app/screens/back_office/products/edited_variant.h"

#include "pos_app/screens/back_office/kit/kit_texts.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pos::app {
namespace {

// The list under `key`; absent or null is empty, anything else but a list is refused.
const Json& listIn(const Json& object, const char* key)
{
    static const Json empty = Json::array();
    const Json& list = memberOf(object, key);
    if (list.is_null())
        return empty;
    if (!list.is_array())
        throw core::TypeError(std::string("\"") + key + "\" is not a list");
    return list;
}

const Json& objectAt(const Json& entry, const char* list)
{
    if (!entry.is_object())
        throw core::TypeError(std::string("an entry of \"") + list + "\" is not an object");
    return entry;
}

// Every write about the entry names it by this id, so one that is not a text cannot be used.
QString idOf(const Json& entry, const char* list)
{
    const Json& id = memberOf(objectAt(entry, list), "id");
    if (!id.is_string())
        throw core::TypeError(std::string("an entry of \"") + list + "\" has no text id");
    return QString::fromStdString(id.get<std::string>());
}

// A barcode's id, none when it has no text one: the code is still shown.
std::optional<QString> barcodeIdOf(const Json& entry)
{
    const Json& id = memberOf(objectAt(entry, "barcodes"), "id");
    return id.is_string() ? std::optional(QString::fromStdString(id.get<std::string>()))
                          : std::nullopt;
}

std::int64_t priceOf(const Json& variant)
{
    const Json& price = memberOf(variant, "price");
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
    EditedVariant variant{.id = idOf(row, "variants")};
    if (const Json& name = memberOf(row, "name"); !name.is_null())
        variant.name = serverText(name);
    variant.sku = serverText(memberOf(row, "sku"));
    variant.price = priceOf(row);
    variant.active = memberOf(row, "is_active") != false;
    for (const Json& code : listIn(row, "barcodes"))
        variant.barcodes.push_back({barcodeIdOf(code), serverText(memberOf(code, "code"))});
    for (const Json& pack : listIn(row, "pack_sizes"))
        variant.packs.push_back({idOf(pack, "pack_sizes"), serverText(memberOf(pack, "name")),
                                 serverText(memberOf(pack, "quantity"))});
    for (const Json& level : listIn(row, "reorder_levels")) {
        objectAt(level, "reorder_levels");
        variant.reorderLevels.push_back({serverText(memberOf(level, "location_id")),
                                         serverText(memberOf(level, "reorder_level")),
                                         serverText(memberOf(level, "reorder_quantity"))});
    }
    return variant;
}

} // namespace

std::vector<EditedVariant> variantsOf(const Json& product)
{
    std::vector<EditedVariant> variants;
    for (const Json& row : listIn(product, "variants"))
        variants.push_back(variantOf(row));
    return variants;
}

QString variantTitle(const EditedVariant& variant, const QString& productName)
{
    return variant.name && !variant.name->isEmpty() ? *variant.name : productName;
}

} // namespace pos::app
