/*
 * Turns the row structs into the JSON objects that writeCatalogRows takes, with keys named after
 * the stored columns. Each toJson only reads its own struct, so the calls can come in any order
 * and a row can be reused. Most optional texts that are unset are sent as null under their key,
 * whereas a pack size leaves its price out. A deletion is a separate, much smaller row.
 */
#include "tests/support/server_rows.h"

namespace pos::test {

namespace {

// The empty case is a default-made Json, which is null, so the key stays in the row.
Json orNull(const std::optional<std::string>& value)
{
    return value ? Json(*value) : Json();
}

} // namespace

Json TaxRow::toJson() const
{
    return Json{{"id", id}, {"name", name}, {"rate", rate}, {"deleted_at", nullptr}};
}

Json UnitRow::toJson() const
{
    return Json{{"id", id},
                {"name", name},
                {"short_name", orNull(shortName)},
                {"allows_decimal", allowsDecimal},
                {"deleted_at", nullptr}};
}

Json CategoryRow::toJson() const
{
    return Json{
        {"id", id}, {"parent_id", orNull(parentId)}, {"name", name}, {"deleted_at", nullptr}};
}

Json ProductRow::toJson() const
{
    return Json{{"id", id},
                {"name", name},
                {"category_id", orNull(categoryId)},
                {"unit_id", orNull(unitId)},
                {"tax_id", orNull(taxId)},
                {"tax_inclusive", taxInclusive},
                {"is_active", isActive},
                {"approval_status", approvalStatus},
                {"deleted_at", nullptr}};
}

Json VariantRow::toJson() const
{
    return Json{
        {"id", id},       {"product_id", productId}, {"name", orNull(name)}, {"sku", orNull(sku)},
        {"price", price}, {"is_active", isActive},   {"deleted_at", nullptr}};
}

Json PackSizeRow::toJson() const
{
    Json row{{"id", id}, {"variant_id", variantId}, {"name", name}, {"quantity", quantity}};
    // Without a price the key is absent, not null.
    if (price)
        row["price"] = *price;
    return row;
}

Json BarcodeRow::toJson() const
{
    return Json{{"id", id},
                {"variant_id", variantId},
                {"pack_size_id", orNull(packSizeId)},
                {"code", code}};
}

Json StockRow::toJson() const
{
    return Json{{"variant_id", variantId}, {"quantity", quantity}};
}

// Carries just the id and a deletion time, since a set "deleted_at" is what makes the pull delete
// the local row. The other rows send null there or omit it.
Json deletedRow(const std::string& id)
{
    return Json{{"id", id}, {"deleted_at", "2026-03-01T10:00:00Z"}};
}

} // namespace pos::test
