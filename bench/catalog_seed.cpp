// The large catalogue of the search and sell benchmarks.
#include "bench/catalog_seed.h"

#include "bench/seed_size.h"

#include "pos_app/data/database.h"
#include "pos_app/data/sqlite_connection.h"
#include "tests/support/await_task.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <array>
#include <cctype>
#include <random>

namespace pos::bench {

namespace {

using app::AppDatabase;
using app::SqliteConnection;
namespace t = pos::test;

// Names draw on this list, `strengths` and `forms` by their size(), so an entry can be added
// without touching the loop, but that changes the names generated from the same seed.
constexpr std::array ingredients = {
    "Paracetamol",     "Ibuprofen",       "Amoxicillin",   "Cetirizine",
    "Loratadine",      "Omeprazole",      "Metformin",     "Amlodipine",
    "Atorvastatin",    "Losartan",        "Salbutamol",    "Diclofenac",
    "Naproxen",        "Aspirin",         "Ciprofloxacin", "Doxycycline",
    "Azithromycin",    "Fluconazole",     "Clotrimazole",  "Hydrocortisone",
    "Ranitidine",      "Loperamide",      "Simvastatin",   "Lisinopril",
    "Prednisolone",    "Vitamin C",       "Zinc",          "Folic Acid",
    "Ferrous Sulfate", "Calcium",         "Multivitamin",  "Oral Rehydration Salts",
    "Chlorhexidine",   "Povidone Iodine", "Mebendazole",   "Albendazole",
    "Artemether",      "Metronidazole",   "Nystatin",      "Dextromethorphan"};
constexpr std::array forms = {"Tablets", "Capsules", "Syrup", "Suspension",
                              "Cream",   "Gel",      "Drops", "Sachets"};
constexpr std::array strengths = {"100mg", "200mg",  "250mg", "400mg", "500mg",
                                  "1g",    "5mg/ml", "1%",    "2%",    "10mg"};
// Indexed directly by the variant number, so it needs at least `variantsPerProduct` entries.
constexpr std::array variantNames = {"Pack of 10", "Pack of 20", "Pack of 30", "Hospital pack"};
constexpr std::array syllables = {"ve",  "lo",  "ra",  "zen", "tor", "mi", "ca",
                                  "nex", "pha", "dor", "sol", "ix",  "ma", "ku",
                                  "bel", "tri", "on",  "fa",  "ge",  "quo"};

// The remainder picks the first syllable and the quotient the second: 103 gives 3 ("zen") and 5
// ("mi"), so "Zenmi". The literal 20 must match the length of `syllables`, and `index` must not be
// negative.
std::string brand(int index)
{
    // 20 x 20 two-syllable names, capitalised: Velo, Vera, Vezen...
    std::string name = std::string(syllables[index % 20]) + syllables[(index / 20) % 20];
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string productId(int i)
{
    return "p" + std::to_string(i);
}

} // namespace

int productCount()
{
    return seeded(25'000);
}

// The remainder keeps the index inside a smaller catalogue: 12,345 of 25,000, or 2,345 of 2,500.
// Neither is a multiple of 50, the products that largeCatalogStreams makes inactive.
int sampleProduct()
{
    return 12'345 % productCount();
}

std::string variantId(int i, int v)
{
    return "v" + std::to_string(i) + "-" + std::to_string(v);
}
// The variant takes the last digit and the product the digits before it, so codes stay distinct
// while `v` is below 10: product 12345, variant 2 gives 6000000123452.
std::string barcodeOf(int i, int v)
{
    return std::to_string(6'000'000'000'000 + i * 10 + v);
}

std::map<std::string, Json> largeCatalogStreams(int products)
{
    // The fixed seed makes repeated runs build the same rows. Each product takes twelve draws
    // (four for its name, two per variant), so a smaller catalogue equals the start of a larger
    // one; an added draw shifts everything after it.
    std::mt19937 random(20261217);
    Json taxes = Json::array(
        {t::TaxRow{"vat", "VAT", "16"}.toJson(), t::TaxRow{"zero", "Zero", "0"}.toJson()});
    Json categories = Json::array();
    // The form's text is both id and name of its category, which lets a product use its form as
    // `categoryId`.
    for (const char* form : forms)
        categories.push_back(t::CategoryRow{form, form}.toJson());
    Json productRows = Json::array(), variants = Json::array(), barcodes = Json::array(),
         stock = Json::array();
    for (int i = 0; i < products; ++i) {
        const char* form = forms[random() % forms.size()];
        const std::string name = brand(static_cast<int>(random() % 400)) + " " +
            ingredients[random() % ingredients.size()] + " " +
            strengths[random() % strengths.size()] + " " + form;
        // Every third product (0, 3, 6...) is zero-rated, the others carry VAT. Every fiftieth,
        // from 0, is inactive but still gets variants, barcodes and stock.
        productRows.push_back(t::ProductRow{.id = productId(i),
                                            .name = name,
                                            .categoryId = form,
                                            .taxId = i % 3 ? "vat" : "zero",
                                            .isActive = i % 50 != 0}
                                  .toJson());
        for (int v = 0; v < variantsPerProduct; ++v) {
            // Prices run from 150 to 20,149.
            variants.push_back(
                t::VariantRow{.id = variantId(i, v),
                              .productId = productId(i),
                              .name = variantNames[v],
                              .sku = "SKU-" + std::to_string(i) + "-" + std::to_string(v),
                              .price = 150 + static_cast<std::int64_t>(random() % 20'000)}
                    .toJson());
            barcodes.push_back(t::BarcodeRow{"b" + std::to_string(i) + "-" + std::to_string(v),
                                             variantId(i, v), barcodeOf(i, v)}
                                   .toJson());
            // Whole quantities from 0 to 499, written with three decimals, so a few variants have
            // no stock.
            stock.push_back(
                t::StockRow{variantId(i, v), std::to_string(random() % 500) + ".000"}.toJson());
        }
    }
    return {{"taxes", std::move(taxes)},          {"categories", std::move(categories)},
            {"products", std::move(productRows)}, {"variants", std::move(variants)},
            {"barcodes", std::move(barcodes)},    {"stock_levels", std::move(stock)}};
}

void seedLargeCatalog(AppDatabase& db)
{
    const std::map<std::string, Json> streams = largeCatalogStreams(productCount());
    // The names are listed because the map iterates alphabetically, which would put barcodes
    // first. One transaction covers all six streams, and waiting for it here keeps `streams`,
    // captured by reference, alive while the job runs.
    pos::test::awaitTask(db.transaction([&](SqliteConnection& c) {
        // In the order the pull stores them: a variant after its product.
        for (const char* stream :
             {"taxes", "categories", "products", "variants", "barcodes", "stock_levels"})
            t::writeCatalogRows(c, stream, streams.at(stream));
    }));
}

} // namespace pos::bench
