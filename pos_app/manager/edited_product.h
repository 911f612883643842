// A product as its editor loads it: the details its form starts from and each variant its card
// shows. Read strictly, so an answer the editor cannot act on fails the load instead of sending
// writes to ids it made up.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

struct ProductDetails {
    QString name;
    QString description;
    std::optional<QString> categoryId;
    std::optional<QString> brandId;
    std::optional<QString> unitId;
    std::optional<QString> taxId;
    bool taxInclusive = true;
    bool active = true;

    bool operator==(const ProductDetails&) const = default;
};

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

struct EditedProduct {
    ProductDetails details;
    std::vector<EditedVariant> variants;
    bool pending = false; // waiting for approval

    // The details' two switches are on unless the server says exactly false. "variants" absent
    // or null is none; "variants" that is no list, a variant or pack without a text "id", or a
    // price that is no whole number is a core::TypeError; a barcode without one is kept without
    // its id, so the rest of the product still opens.
    static EditedProduct fromJson(const Json& product);
};

// The variant's own name, else the product's.
QString variantTitle(const EditedVariant& variant, const QString& productName);

} // namespace pos::app
