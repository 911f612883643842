// Looking up a variant, a pack or a barcode on a held connection, as the line a sale would add.
#include "pos_app/pos/cart_line_lookup.h"

#include "pos_app/data/generated_tables.h"
#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/pos/catalog_item.h"
#include "pos_app/pos/catalog_query.h"

#include <QString>

namespace pos::app {

namespace {

// Surrounding white space of any script, as typed or scanned.
std::string trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// The first row of the sellable variant that reads as an item.
std::optional<CatalogItem> sellableVariant(SqliteConnection& connection,
                                           const std::string& variantId)
{
    // The statement itself tests that the variant and its product are active and the product
    // approved, so an unknown id and an unsellable variant both come back as no rows.
    const CatalogStatement query = catalogVariantStatement(variantId);
    auto statement = connection.prepare(query.sql);
    // SQLite numbers parameters from 1 while args starts at 0, hence the shift.
    for (std::size_t i = 0; i < query.args.size(); ++i)
        statement.bindValue(static_cast<int>(i + 1), query.args[i]);
    // A row gives no item when its stored tax rate does not parse as a decimal. Such a variant
    // ends up as not found instead of being sold at a guessed rate.
    while (statement.step())
        if (auto item = catalogItemFrom(statement))
            return item;
    return std::nullopt;
}

// Builds the line from the pack's own price and the variant's tax. For item "Tea" and a pack "Box"
// of quantity "12" priced 1100, the line is "Tea (Box)", quantity 1, unit price 1100, pack factor
// 12: the quantity counts packs, not single units.
std::optional<core::CartItem> packItem(const CatalogItem& item, const PackSize& pack,
                                       const std::optional<core::Decimal>& quantity)
{
    const auto factor = core::Decimal::tryParse(pack.quantity());
    // This check must precede the line below, which dereferences both the price and the factor.
    // The variant is compared because the pack was looked up by its id alone.
    if (!pack.price() || pack.variantId() != item.variantId || !factor)
        return std::nullopt;
    return core::CartItem({
        .variantId = item.variantId,
        .packSizeId = pack.id(),
        .productName = item.name + " (" + pack.name() + ")",
        .quantity = quantity.value_or(core::Decimal::fromInt(1)),
        .unitPrice = *pack.price(),
        .packFactor = *factor,
        .taxId = item.taxId,
        .taxRate = item.taxRate,
        .taxInclusive = item.taxInclusive,
    });
}

} // namespace

std::optional<core::CartItem> cartLineOn(SqliteConnection& connection,
                                         const GeneratedDatabase& tables,
                                         const std::string& variantId,
                                         const std::optional<std::string>& packSizeId,
                                         const std::optional<core::Decimal>& quantity)
{
    // Read before any pack, so a pack of an unsellable variant is refused too, and the pack's line
    // can take its name and tax from the item.
    const std::optional<CatalogItem> item = sellableVariant(connection, variantId);
    if (!item)
        return std::nullopt;
    if (!packSizeId) {
        auto unit = item->toCartItem();
        return quantity ? unit.withQuantity(*quantity) : unit;
    }
    const auto pack = select(connection, tables.packSizes())
                          .where(tables.packSizes().id() == *packSizeId)
                          .getSingleOrNull();
    // An unknown pack id gives no line. It does not fall back to the single unit, which would put
    // a different price on the sale.
    return pack ? packItem(*item, *pack, quantity) : std::nullopt;
}

std::optional<core::CartItem> cartLineByBarcode(SqliteConnection& connection,
                                                const GeneratedDatabase& tables,
                                                const std::string& code)
{
    // The lookup below compares for equality, so a blank left at either end would miss the stored
    // code.
    const std::string scanned = trimmed(code);
    const auto barcode = select(connection, tables.barcodes())
                             .where(tables.barcodes().code() == scanned)
                             .getSingleOrNull();
    if (!barcode)
        return std::nullopt;
    // The barcode row decides between unit and pack, and passing no quantity makes it 1. A known
    // code whose variant is not sellable, or whose pack has no price, gives none just like an
    // unknown code.
    return cartLineOn(connection, tables, barcode->variantId(), barcode->packSizeId(),
                      std::nullopt);
}

} // namespace pos::app
