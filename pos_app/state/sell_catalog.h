// The catalogue reads of the sell screen: categories, the product grid and barcode look-ups,
// behind one provider so that a screen test can hold a read back or make it fail.
#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_app/pos/catalog.h"
#include "pos_app/pos/scanned_cart_line.h"
#include "pos_app/state/providers.h"
#include "pos_core/cart.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class SellCatalog {
public:
    virtual ~SellCatalog() = default;

    // Every category by name.
    virtual QCoro::Task<std::vector<Category>> categories() = 0;
    // At most 200 sellable variants matching the search, narrowed to the category when given.
    virtual QCoro::Task<std::vector<CatalogItem>> items(std::string search,
                                                        std::optional<std::string> categoryId) = 0;
    // Both of the above for the grid; the local catalogue reads them in one job.
    virtual QCoro::Task<CatalogListing> listing(std::string search,
                                                std::optional<std::string> categoryId);
    // The ready cart line of the variant or pack that carries the code, or none.
    virtual QCoro::Task<std::optional<core::CartItem>> byBarcode(std::string code) = 0;
    // A scan's line and, where it can be read with it, the pharmacy rules' answer for it; the
    // local catalogue reads both in one job. Here: the line alone, by byBarcode.
    virtual QCoro::Task<ScannedCartLine> scannedLine(std::string code);
};

// Reads the local catalogue of the services' database.
std::shared_ptr<SellCatalog> localCatalog(Providers& providers);

extern const Provider<std::shared_ptr<SellCatalog>> sellCatalogProvider;

// Counts the writes to the catalogue's tables since it started (a sale lowering a stock row, a
// pull of new prices): a screen showing catalogue reads reads them again when it changes.
extern const StreamProvider<std::uint64_t> catalogChangesProvider;

} // namespace pos::app
