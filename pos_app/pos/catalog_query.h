#pragma once

#include "pos_app/data/sql_value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class SqliteConnection;
class Statement;
struct CatalogItem;

// The text of the catalogue query with the values bound to it, in statement order.
struct CatalogStatement {
    std::string sql;
    std::vector<SqlValue> args;
};

// The listing of sellable variants for a search text that is already trimmed: every variant
// without text; name, variant name or SKU containing the text (LIKE) or a barcode equal to
// it for one or two characters; the trigram index as one quoted phrase, or an equal barcode,
// for three characters or more. At most 200, by product name and variant name.
// This is the listing in its plainest form, the one the planned statements below must equal;
// it sorts every match before the first 200 are known.
CatalogStatement catalogItemsStatement(std::string_view search,
                                       const std::optional<std::string>& categoryId);

// Two ways to the same 200 rows. matchesFirst finds every match, orders them by their names
// alone and reads only the first 200 whole: cheap while the matches are few. inNameOrder
// walks the sellable products in name order and keeps the variants that match, so it stops
// after the first 200: cheap while the matches are many.
enum class CatalogPlan { matchesFirst, inNameOrder };

// Up to this many matches (or candidates of one or two characters) they are found first rather than
// walked in name order.
constexpr std::size_t fewMatches = 3000;

// The listing of catalogItemsStatement by the given plan. Rows of equal product and variant
// names may come in another order (a further sort key would stop SQLite's walk from ending
// at 200). The empty search is always walked, and so are one or two characters that are not
// UTF-8. One or two characters found first read the search index's terms
// (openCatalogSearchTerms, done here).
CatalogStatement plannedItemsStatement(SqliteConnection& connection, std::string_view search,
                                       const std::optional<std::string>& categoryId,
                                       CatalogPlan plan);

// The cheaper plan for the search, by a probe that reads at most fewMatches + 1 rows of each
// source: full-text matches, or the index entries of the candidates of one or two characters. No
// probe for the texts that are always walked, nor for a code of 8 digits or more, which matches few
// variants and is listed by the plain statement.
CatalogPlan chooseCatalogPlan(SqliteConnection& connection, std::string_view search);

// What Catalog::items reads: the listing by the plan chooseCatalogPlan chooses, with the
// full-text matches its probe found bound to the statement when they are few, so the index is
// read once.
CatalogStatement chosenItemsStatement(SqliteConnection& connection, std::string_view search,
                                      const std::optional<std::string>& categoryId);

// Makes the search index's terms readable on the connection (a temporary table of its own):
// one or two characters find their candidates there. Does nothing the second time.
void openCatalogSearchTerms(SqliteConnection& connection);

// The one sellable variant with the id (no row when it is not sellable).
CatalogStatement catalogVariantStatement(const std::string& variantId);

// Prepared statement -> CatalogItem, reading the columns of the catalogue query in order. A
// stored decimal that does not read costs only its own row: a stock figure becomes no figure,
// a tax rate leaves the item out (it cannot be priced).
std::optional<CatalogItem> catalogItemFrom(const Statement& row);

// Characters, not bytes, of UTF-8 text.
std::size_t characterCount(std::string_view text);

} // namespace pos::app
