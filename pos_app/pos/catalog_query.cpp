#include "pos_app/pos/catalog_query.h"

#include "pos_app/data/sqlite_connection.h"
#include "pos_app/pos/catalog_item.h"

namespace pos::app {

namespace {

constexpr std::string_view columns =
    "SELECT v.id AS variant_id, p.name AS product_name, v.name AS variant_name, v.price, "
    "p.category_id, p.tax_id, t.rate AS tax_rate, p.tax_inclusive, s.quantity AS stock ";
constexpr std::string_view variantsFirst =
    "FROM variants v JOIN products p ON p.id = v.product_id ";
// SQLite keeps the written order of a CROSS JOIN: products are the outer loop, read in name
// order through their index, so a listing without search text stops after 200 rows.
constexpr std::string_view productsFirst =
    "FROM products p CROSS JOIN variants v ON v.product_id = p.id ";
constexpr std::string_view joins =
    "LEFT JOIN taxes t ON t.id = p.tax_id LEFT JOIN stock_levels s ON s.variant_id = v.id ";
constexpr std::string_view sellable =
    "WHERE v.is_active = 1 AND p.is_active = 1 AND p.approval_status = 'approved'";
constexpr std::string_view inCategory = " AND p.category_id = ?";
constexpr std::string_view shortSearch =
    " AND (p.name LIKE ? OR v.name LIKE ? OR v.sku LIKE ? OR "
    "EXISTS (SELECT 1 FROM barcodes b WHERE b.variant_id = v.id AND b.code = ?))";
constexpr std::string_view fullTextSearch =
    " AND v.rowid IN (SELECT rowid FROM catalog_search WHERE catalog_search MATCH ? "
    "UNION SELECT bv.rowid FROM barcodes b JOIN variants bv ON bv.id = b.variant_id WHERE b.code = "
    "?)";
constexpr std::string_view order = " ORDER BY p.name, v.name LIMIT 200";

enum Column {
    variantId,
    productName,
    variantName,
    price,
    categoryId,
    taxId,
    taxRate,
    taxInclusive,
    stock
};

std::string base(std::string_view source)
{
    std::string sql;
    sql.reserve(600);
    sql.append(columns).append(source).append(joins).append(sellable);
    return sql;
}

// The text as one full-text phrase, so quotes, hyphens and operators are plain characters.
std::string quotedPhrase(std::string_view text)
{
    std::string phrase = "\"";
    for (char c : text) {
        phrase += c;
        if (c == '"')
            phrase += '"';
    }
    phrase += '"';
    return phrase;
}

} // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        count += (c & 0xC0) != 0x80; // every byte but a continuation byte starts a character
    return count;
}

CatalogStatement catalogItemsStatement(std::string_view search,
                                       const std::optional<std::string>& categoryId)
{
    CatalogStatement statement{base(search.empty() ? productsFirst : variantsFirst), {}};
    if (categoryId) {
        statement.sql.append(inCategory);
        statement.args.emplace_back(*categoryId);
    }
    const std::string text(search);
    if (search.empty()) {
        // every sellable variant
    } else if (characterCount(search) <= 2) {
        statement.sql.append(shortSearch);
        const std::string pattern = "%" + text + "%";
        statement.args.insert(statement.args.end(), {pattern, pattern, pattern, text});
    } else {
        statement.sql.append(fullTextSearch);
        statement.args.insert(statement.args.end(), {quotedPhrase(search), text});
    }
    statement.sql.append(order);
    return statement;
}

CatalogStatement catalogVariantStatement(const std::string& variantId)
{
    return CatalogStatement{base(variantsFirst) + " AND v.id = ?", {variantId}};
}

CatalogItem catalogItemFrom(const Statement& row)
{
    const auto optionalText = [&row](int column) {
        return row.isNull(column) ? std::nullopt : std::optional<std::string>(row.text(column));
    };
    const std::optional<std::string> variant = optionalText(variantName);
    const std::optional<std::string> stockText = optionalText(stock);
    std::string name = row.text(productName);
    if (variant && !variant->empty())
        name.append(" ").append(*variant);
    return CatalogItem{
        .variantId = row.text(variantId),
        .name = std::move(name),
        .price = row.int64(price),
        .taxId = optionalText(taxId),
        .taxRate = core::Decimal::parse(row.isNull(taxRate) ? "0" : row.text(taxRate)),
        .taxInclusive = row.int64(taxInclusive) != 0,
        .stock = stockText ? std::optional(core::Decimal::parse(*stockText)) : std::nullopt,
    };
}

} // namespace pos::app
