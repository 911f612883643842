// A variant of the product editor as the server sends it: what its card shows and its forms
// start from. Read strictly, so an answer the editor cannot act on fails the load instead of
// sending writes to ids it made up.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

struct VariantBarcode {
    // None for a code the server sent without an id: it is shown, but nothing can name it to
    // remove it.
    std::optional<QString> id;
    QString code;
};

struct VariantPack {
    QString id;
    QString name;
    QString quantity; // as the server sends it
};

struct VariantReorderLevel {
    QString locationId;
    QString level;    // as the server sends it
    QString quantity; // as the server sends it
};

struct EditedVariant {
    QString id;
    std::optional<QString> name; // none: the product's name stands for it
    QString sku;
    std::int64_t price = 0; // minor units
    bool active = true;
    std::vector<VariantBarcode> barcodes;
    std::vector<VariantPack> packs;
    std::vector<VariantReorderLevel> reorderLevels;
};

// The product's "variants" in order; absent or null is none. "variants" that is no list, a
// variant or pack without a text "id", or a price that is no whole number is a core::TypeError;
// a barcode without one is kept without its id, so the rest of the product still opens.
std::vector<EditedVariant> variantsOf(const Json& product);

// The variant's own name, else the product's.
QString variantTitle(const EditedVariant& variant, const QString& productName);

} // namespace pos::app
