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
// order through their index, so the listing stops after 200 rows; only variants of products
// of one name are sorted among themselves.
constexpr std::string_view productsFirst =
    "FROM products p CROSS JOIN variants v ON v.product_id = p.id ";
constexpr std::string_view joins =
    "LEFT JOIN taxes t ON t.id = p.tax_id LEFT JOIN stock_levels s ON s.variant_id = v.id ";
constexpr std::string_view sellable =
    "WHERE v.is_active = 1 AND p.is_active = 1 AND p.approval_status = 'approved'";
constexpr std::string_view inCategory = " AND p.category_id = ?";
constexpr std::string_view shortSearch =
    " AND (p.name LIKE ? ESCAPE '\\' OR v.name LIKE ? ESCAPE '\\' OR v.sku LIKE ? ESCAPE '\\' OR "
    "EXISTS (SELECT 1 FROM barcodes b WHERE b.variant_id = v.id AND b.code = ?))";
// The same condition with the barcode looked up once for the statement, not once per variant
// it passes: a short search with few matches passes them all.
constexpr std::string_view plannedShortSearch =
    " AND (p.name LIKE ? ESCAPE '\\' OR v.name LIKE ? ESCAPE '\\' OR v.sku LIKE ? ESCAPE '\\' OR "
    "v.id IN (SELECT b.variant_id FROM barcodes b WHERE b.code = ?))";
constexpr std::string_view fullTextSearch =
    " AND v.rowid IN (SELECT rowid FROM catalog_search WHERE catalog_search MATCH ? "
    "UNION SELECT bv.rowid FROM barcodes b JOIN variants bv ON bv.id = b.variant_id WHERE b.code = "
    "?)";
// The same condition as a test of each variant the walk reaches: without the unary plus SQLite
// would seek every match in every product's variants.
constexpr std::string_view walkedFullTextSearch =
    " AND +v.rowid IN (SELECT rowid FROM catalog_search WHERE catalog_search MATCH ? "
    "UNION SELECT bv.rowid FROM barcodes b JOIN variants bv ON bv.id = b.variant_id WHERE b.code = "
    "?)";
constexpr std::string_view order = " ORDER BY p.name, v.name LIMIT 200";
// Counts full-text matches only up to the limit: the answer is wanted only when it is small.
constexpr std::string_view fullTextMatchCount =
    "SELECT count(*) FROM (SELECT 1 FROM catalog_search WHERE catalog_search MATCH ? LIMIT ?)";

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

// The text matched as itself inside a LIKE pattern: "1%" finds "1%", not every name with a 1.
std::string likeLiteral(std::string_view text)
{
    std::string literal;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return literal;
}

// The listing statement from its parts: the source fixes which table leads, the short search
// condition and the order are the ones of the caller's form.
CatalogStatement listing(std::string_view search, const std::optional<std::string>& categoryId,
                         std::string_view source, std::string_view shortCondition,
                         std::string_view fullTextCondition, std::string_view ordering)
{
    CatalogStatement statement{base(source), {}};
    if (categoryId) {
        statement.sql.append(inCategory);
        statement.args.emplace_back(*categoryId);
    }
    const std::string text(search);
    if (search.empty()) {
        // every sellable variant
    } else if (characterCount(search) <= 2) {
        statement.sql.append(shortCondition);
        const std::string pattern = "%" + likeLiteral(search) + "%";
        statement.args.insert(statement.args.end(), {pattern, pattern, pattern, text});
    } else {
        statement.sql.append(fullTextCondition);
        statement.args.insert(statement.args.end(), {quotedPhrase(search), text});
    }
    statement.sql.append(ordering);
    return statement;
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
    return listing(search, categoryId, search.empty() ? productsFirst : variantsFirst, shortSearch,
                   fullTextSearch, order);
}

CatalogStatement plannedItemsStatement(std::string_view search,
                                       const std::optional<std::string>& categoryId,
                                       CatalogPlan plan)
{
    const bool walk = plan == CatalogPlan::inNameOrder;
    return listing(search, categoryId, walk ? productsFirst : variantsFirst, plannedShortSearch,
                   walk ? walkedFullTextSearch : fullTextSearch, order);
}

CatalogPlan chooseCatalogPlan(SqliteConnection& connection, std::string_view search)
{
    if (characterCount(search) <= 2)
        return CatalogPlan::inNameOrder;
    auto statement = connection.prepare(fullTextMatchCount);
    statement.bindValue(1, quotedPhrase(search));
    statement.bindValue(2, static_cast<std::int64_t>(fewMatches + 1));
    statement.step();
    return statement.int64(0) <= static_cast<std::int64_t>(fewMatches) ? CatalogPlan::matchesFirst
                                                                       : CatalogPlan::inNameOrder;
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
