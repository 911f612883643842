#pragma once

#include "pos_app/data/sql_value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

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
CatalogStatement catalogItemsStatement(std::string_view search,
                                       const std::optional<std::string>& categoryId);

// The one sellable variant with the id (no row when it is not sellable).
CatalogStatement catalogVariantStatement(const std::string& variantId);

// Prepared statement -> CatalogItem, reading the columns of the catalogue query in order.
CatalogItem catalogItemFrom(const Statement& row);

// Characters, not bytes, of UTF-8 text.
std::size_t characterCount(std::string_view text);

} // namespace pos::app
