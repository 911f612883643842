// The SQL of the catalogue search and the choice between its plans, so a search stays cheap
// whether it matches ten variants or a hundred thousand. Catalog runs what it builds.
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

// Three ways to the same 200 rows. matchesFirst finds every match, orders them by their names
// alone and reads only the first 200 whole: cheap while the matches are few. inNameOrder
// walks the sellable products in name order and keeps the variants that match, so it stops
// after the first 200: cheap while the matches are many. inSearchOrder reads the full-text
// matches in the index's own order, which is that of their products' names but for names
// that share their first four bytes, up to the 200th and those that share its bytes, and
// orders only those: cheap however many the matches are, and read once.
enum class CatalogPlan { matchesFirst, inNameOrder, inSearchOrder };

// Up to this many candidates of one or two characters they are found first rather than walked in
// name order; as many that end with them (read whole) let them be streamed.
constexpr std::size_t fewMatches = 3000;

// One or two characters are streamed as any of the index's terms that begin with them when
// those are no more than this (the index reads every term's list side by side) ...
constexpr std::size_t streamedTermsAtMost = 8;
// ... and held by no more than this many variants: past it they are walked at once, without
// counting their lists further.
constexpr std::size_t manyCandidates = 5'000;

// The listing of catalogItemsStatement by the given plan. Rows of equal product and variant
// names may come in another order (a further sort key would stop SQLite's walk from ending
// at 200). The empty search is always walked, and so are one or two characters that are not
// UTF-8 or that too many terms begin with to stream them; a code is never streamed. One or two
// characters found first or streamed read the search index's terms (openCatalogSearchTerms,
// done here); streaming reads the index's matches on the connection.
CatalogStatement plannedItemsStatement(SqliteConnection& connection, std::string_view search,
                                       const std::optional<std::string>& categoryId,
                                       CatalogPlan plan);

// The cheaper plan for the search. Three characters or more are streamed, but for a code of 8
// digits or more, which matches few variants and is listed by the plain statement; one or two
// by a probe of the index's terms that begin with them and of at most fewMatches + 1 index
// entries of each source of their candidates. No probe for the texts that are always walked.
CatalogPlan chooseCatalogPlan(SqliteConnection& connection, std::string_view search);

// What Catalog::items reads: the listing by the plan chooseCatalogPlan chooses, with the
// streamed matches bound to the statement, so the index is read once.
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
