// The till's read side of the local catalogue: the search listing, the categories, a barcode
// scan and a chosen variant turned into cart lines. The sell screen's state calls it.
#pragma once

#include "pos_app/data/database.h"
#include "pos_app/data/generated_tables.h"
#include "pos_app/pos/catalog_item.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

class AppDatabase;

// The categories and the items of one search, as the sell screen shows them together.
struct CatalogListing {
    std::vector<Category> categories;
    std::vector<CatalogItem> items;
};

// What Catalog::items reads on the database's worker: the items of the search, whose text is
// already trimmed and without control characters.
std::vector<CatalogItem> catalogItemsOn(SqliteConnection& connection, std::string_view search,
                                        const std::optional<std::string>& categoryId);

// What the till sells from: the active variants of active, approved products, searched by name,
// SKU or barcode, narrowed by category, and turned into cart lines. Reads only.
class Catalog {
public:
    static constexpr std::size_t maxItems = 200;

    explicit Catalog(AppDatabase& database) : m_database(database) {}

    // At most 200, by product name and then variant name; the search text is trimmed and its
    // control characters are dropped.
    QCoro::Task<std::vector<CatalogItem>>
    items(std::string search, std::optional<std::string> categoryId = std::nullopt);
    // Every category by name.
    QCoro::Task<std::vector<Category>> categories();
    // Both of the above, read in one job.
    QCoro::Task<CatalogListing> listing(std::string search,
                                        std::optional<std::string> categoryId = std::nullopt);
    // The cart line of the variant or pack that carries the code (trimmed): a pack barcode
    // gives the pack. Fails when two barcode rows carry the code.
    QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string code);
    // The variant as a cart line, or the pack (which must be priced and of this variant); none
    // when the variant is not sellable. The quantity defaults to 1.
    QCoro::Task<std::optional<core::CartItem>>
    cartItemFor(std::string variantId, std::optional<std::string> packSizeId = std::nullopt,
                std::optional<core::Decimal> quantity = std::nullopt);

    // The tables these reads look at: a write to any of them may change what they answer.
    TableSet tablesRead() const;

private:
    AppDatabase& m_database;
};

} // namespace pos::app
