// The large catalogue that the till's search and sell benchmarks run over: 100,000 variants,
// 25,000 products of pharmacy-like names ("Zenmi Ibuprofen 400mg Syrup") with four packs each
// (a tenth of that for a small seed),
// every variant with a barcode and a stock row, in eight categories named after the forms.
#pragma once

#include "pos_core/json.h"

#include <map>
#include <string>

namespace pos::app {
class AppDatabase;
}

namespace pos::bench {

inline constexpr int variantsPerProduct = 4;

int productCount();
// A product in the middle of the catalogue, active, at every seed size.
int sampleProduct();

// The catalogue as the server's pull streams hold it (taxes, categories, products, variants,
// barcodes, stock levels), of `products` products with four variants each.
std::map<std::string, Json> largeCatalogStreams(int products);
// Writes the catalogue into `db`, beside what it already holds.
void seedLargeCatalog(app::AppDatabase& db);
// Variant `v` (0 to 3) of product `i` (0 to productCount() - 1), and its barcode (13 digits).
std::string variantId(int i, int v);
std::string barcodeOf(int i, int v);

} // namespace pos::bench
