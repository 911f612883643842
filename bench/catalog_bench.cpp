// The till searches its catalogue on every keystroke and every scan. Catalog::items against the
// same SQL run directly on a connection, over 100,000 variants with pharmacy-like names.
#include "pos_app/data/database.h"
#include "pos_app/pos/catalog.h"
#include "pos_app/pos/catalog_query.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>

namespace {

using pos::Json;
using pos::app::AppDatabase;
using pos::app::Catalog;
using pos::app::SqliteConnection;
namespace t = pos::test;

constexpr int productCount = 25'000;
constexpr int variantsPerProduct = 4;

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
constexpr std::array variantNames = {"Pack of 10", "Pack of 20", "Pack of 30", "Hospital pack"};
constexpr std::array syllables = {"ve",  "lo",  "ra",  "zen", "tor", "mi", "ca",
                                  "nex", "pha", "dor", "sol", "ix",  "ma", "ku",
                                  "bel", "tri", "on",  "fa",  "ge",  "quo"};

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
std::string variantId(int i, int v)
{
    return "v" + std::to_string(i) + "-" + std::to_string(v);
}
std::string barcodeOf(int i, int v)
{
    return std::to_string(6'000'000'000'000 + i * 10 + v);
}

void seed(AppDatabase& db)
{
    std::mt19937 random(20261217);
    Json taxes = Json::array(
        {t::TaxRow{"vat", "VAT", "16"}.toJson(), t::TaxRow{"zero", "Zero", "0"}.toJson()});
    Json categories = Json::array();
    for (const char* form : forms)
        categories.push_back(t::CategoryRow{form, form}.toJson());
    Json products = Json::array(), variants = Json::array(), barcodes = Json::array(),
         stock = Json::array();
    for (int i = 0; i < productCount; ++i) {
        const char* form = forms[random() % forms.size()];
        const std::string name = brand(static_cast<int>(random() % 400)) + " " +
            ingredients[random() % ingredients.size()] + " " +
            strengths[random() % strengths.size()] + " " + form;
        products.push_back(t::ProductRow{.id = productId(i),
                                         .name = name,
                                         .categoryId = form,
                                         .taxId = i % 3 ? "vat" : "zero",
                                         .isActive = i % 50 != 0}
                               .toJson());
        for (int v = 0; v < variantsPerProduct; ++v) {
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
            stock.push_back(
                t::StockRow{variantId(i, v), std::to_string(random() % 500) + ".000"}.toJson());
        }
    }
    pos::test::awaitTask(db.transaction([&](SqliteConnection& c) {
        t::writeCatalogRows(c, "taxes", taxes);
        t::writeCatalogRows(c, "categories", categories);
        t::writeCatalogRows(c, "products", products);
        t::writeCatalogRows(c, "variants", variants);
        t::writeCatalogRows(c, "barcodes", barcodes);
        t::writeCatalogRows(c, "stock_levels", stock);
    }));
}

// One seeded database for every benchmark, with a second raw connection to the same file.
struct Fixture {
    pos::test::DatabaseFolder folder;
    std::unique_ptr<AppDatabase> db = folder.open();
    std::unique_ptr<SqliteConnection> direct;

    Fixture()
    {
        seed(*db);
        direct = std::make_unique<SqliteConnection>(pos::test::openRaw(folder.file()));
    }
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

pos::app::Statement prepared(SqliteConnection& connection, const pos::app::CatalogStatement& query)
{
    auto statement = connection.prepare(query.sql);
    for (std::size_t i = 0; i < query.args.size(); ++i)
        statement.bindValue(static_cast<int>(i + 1), query.args[i]);
    return statement;
}

// Every match, not only the 200 listed.
std::int64_t totalMatches(const std::string& search)
{
    auto query = pos::app::catalogItemsStatement(search, std::nullopt);
    query.sql = "SELECT COUNT(*) FROM (" + query.sql.substr(0, query.sql.find(" ORDER BY")) + ")";
    auto statement = prepared(*fixture().direct, query);
    statement.step();
    return statement.int64(0);
}

// What a search costs without its sort: the same statement without ORDER BY stops after 200
// rows; the full-text match alone only counts its rows.
enum class Part { whole, unsorted, fullTextOnly };

pos::app::CatalogStatement statementFor(const std::string& search, Part part)
{
    auto query = pos::app::catalogItemsStatement(search, std::nullopt);
    if (part == Part::unsorted)
        query.sql = query.sql.substr(0, query.sql.find(" ORDER BY")) + " LIMIT 200";
    if (part == Part::fullTextOnly)
        query = {"SELECT count(*) FROM catalog_search WHERE catalog_search MATCH ?",
                 {query.args.front()}};
    return query;
}

// The same statement stepped on a connection of our own, reading each column once.
void directSql(benchmark::State& state, const std::string& search, Part part = Part::whole)
{
    auto& connection = *fixture().direct;
    const auto query = statementFor(search, part);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto statement = prepared(connection, query);
        rows = 0;
        while (statement.step()) {
            for (int column = 0; column < statement.columnCount(); ++column)
                benchmark::DoNotOptimize(statement.value(column));
            ++rows;
        }
    }
    state.counters["listed"] = static_cast<double>(rows);
    state.counters["matches"] = static_cast<double>(totalMatches(search));
}

// The same again on the database's own connection, through its worker.
void workerSql(benchmark::State& state, const std::string& search)
{
    const auto query = pos::app::catalogItemsStatement(search, std::nullopt);
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = pos::test::awaitTask(fixture().db->run([&query](SqliteConnection& connection) {
            auto statement = prepared(connection, query);
            std::size_t count = 0;
            while (statement.step()) {
                for (int column = 0; column < statement.columnCount(); ++column)
                    benchmark::DoNotOptimize(statement.value(column));
                ++count;
            }
            return count;
        }));
    }
    state.counters["listed"] = static_cast<double>(rows);
    state.counters["matches"] = static_cast<double>(totalMatches(search));
}

void catalogItems(benchmark::State& state, const std::string& search)
{
    Catalog catalog(*fixture().db);
    std::size_t rows = 0;
    for (auto _ : state)
        rows = pos::test::awaitTask(catalog.items(search)).size();
    state.counters["listed"] = static_cast<double>(rows);
    state.counters["matches"] = static_cast<double>(totalMatches(search));
}

void catalogByBarcode(benchmark::State& state)
{
    Catalog catalog(*fixture().db);
    const std::string code = barcodeOf(12'345, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(pos::test::awaitTask(catalog.byBarcode(code)));
}

// Three characters, a stem shared by a few thousand names; six characters naming one brand;
// a common word; an exact barcode.
const std::string threeCharacters = "ibu";
const std::string sixCharacters = "Zenmi "; // one of 400 brands, with its blank
const std::string commonStem = "Tablet";
const std::string barcode = barcodeOf(12'345, 2);

BENCHMARK_CAPTURE(directSql, three_chars, threeCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(workerSql, three_chars, threeCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(catalogItems, three_chars, threeCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, six_chars, sixCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(workerSql, six_chars, sixCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(catalogItems, six_chars, sixCharacters)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, common_stem, commonStem)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(workerSql, common_stem, commonStem)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(catalogItems, common_stem, commonStem)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, common_stem_unsorted, commonStem, Part::unsorted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, common_stem_match_only, commonStem, Part::fullTextOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, three_chars_unsorted, threeCharacters, Part::unsorted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, three_chars_match_only, threeCharacters, Part::fullTextOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(directSql, barcode, barcode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(workerSql, barcode, barcode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(catalogItems, barcode, barcode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(catalogByBarcode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
