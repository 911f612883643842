// The demo's levels, movements and counts.
#include "tests/support/demo_stock_levels.h"

#include "pos_core/json.h"
#include "tests/support/fake_stock_levels.h"

#include <QDateTime>

#include <string>

namespace pos::test {
namespace {

// Gives the demo a stock list longer than levelRows, a history of movements and two counts. The
// cards go into the catalogue first, then the movements are spread over the catalogue's first
// products with variants, and the counts come last. The location ids are read once at the start
// and passed down, with the first location as the store and the second as the warehouse. With
// fewer than two locations nothing is added.
constexpr std::size_t levelRows = 250;

// Counts stock rows, one per variant and location, not variants. The defaults let products without
// variants and variants without stock count as zero.
std::size_t levelCount(const FakeCatalogue& catalogue)
{
    std::size_t count = 0;
    for (const Json& product : catalogue.products)
        for (const Json& variant : product.value("variants", Json::array()))
            count += variant.value("stock", Json::array()).size();
    return count;
}

// One design's stock at the two places; every seventh has sold more than the store held.
Json cardDesign(int design, const Json& store, const Json& warehouse)
{
    const std::string n = std::to_string(design);
    // Multiples of seven go below zero, whatever their remainder by nine: design 7 has -2.000,
    // design 9 has 0.000 and design 10 has 1.000.
    const std::string atStore = design % 7 == 0 ? "-2.000" : std::to_string(design % 9) + ".000";
    return {{"id", "var-demo-card-" + n},
            {"name", "Design " + n},
            {"sku", "CARD-" + n},
            {"price", 250},
            {"barcodes", Json::array()},
            {"pack_sizes", Json::array()},
            {"stock",
             {{{"location_id", store}, {"quantity", atStore}},
              {{"location_id", warehouse}, {"quantity", "24.000"}}}}};
}

void addCards(FakeCatalogue& catalogue, const Json& store, const Json& warehouse)
{
    Json designs = Json::array();
    // Each design brings two stock rows, which are not in the catalogue yet and so are added to
    // its count. With 20 rows there already, the loop stops at 120 designs, when 20 + 240 reaches
    // 260. A catalogue that already has that many rows gets the product with no designs.
    for (int design = 1; levelCount(catalogue) + designs.size() * 2 < levelRows + 10; ++design)
        designs.push_back(cardDesign(design, store, warehouse));
    catalogue.products.push_back({{"id", "prod-demo-cards"},
                                  {"name", "Greeting card"},
                                  {"is_active", true},
                                  {"variants", designs}});
}

struct Move {
    const char* type;
    const char* quantity;
    const char* reason;
};

// Quantities are signed: stock going out is negative. A null reason becomes a Json null in
// addMovements.
const Move moves[] = {
    {"opening", "48.000", nullptr},
    {"purchase_receive", "24.000", "GR-1001"},
    {"transfer_out", "-12.000", "Transfer 2"},
    {"transfer_in", "12.000", "Transfer 2"},
    {"sale", "-2.000", nullptr},
    {"return_restock", "1.000", "Returned unopened"},
    {"waste", "-1.000", "Dropped on the floor"},
    {"purchase_return", "-3.000", "Short-dated"},
    {"adjustment", "-0.500", "damaged"},
    {"count_adjustment", "2.000", "SC-1001"},
};

void addMovements(const FakeCatalogue& catalogue, FakeStockLevels& levels, const std::string& store)
{
    // The thirty movements are an hour apart, the first an hour after this time and the last 30
    // hours after it, so they stay in the past.
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-3);
    int step = 0;
    for (const Json& product : catalogue.products) {
        const Json variants = product.value("variants", Json::array());
        // Thirty steps of ten moves each cover the first three products that have variants.
        if (variants.empty() || step >= 30)
            continue;
        for (const Move& move : moves) {
            if (step >= 30)
                break;
            levels.addMovement(move.type, variants[0].value("id", ""), store, move.quantity,
                               move.reason ? Json(move.reason) : Json());
            // The time is written to the front row, so this relies on addMovement putting the
            // newest movement first. Raising step here both sets the hour and counts towards the
            // limit.
            levels.movements.front()["occurred_at"] =
                start.addSecs(3600 * ++step).toString(Qt::ISODateWithMs).toStdString();
        }
    }
}

void addCounts(FakeStockLevels& levels, const std::string& store, const std::string& warehouse)
{
    const std::string done = levels.startCount(warehouse);
    // The reference points into the list of counts, so the work on it is finished before the
    // second count is started, which may move the rows.
    Json& count = *rowById(levels.counts, done);
    int line = 0;
    for (Json& item : count["items"]) {
        // Lines after the sixth keep what startCount gave them.
        if (++line > 6)
            break;
        const bool short2 = line % 3 == 0;
        item["counted"] = short2 ? "46.000" : item["expected"];
        item["difference"] = short2 ? "-2.000" : "0.000";
    }
    count["status"] = "completed";
    // Nothing more is done to this count, so it remains just started.
    levels.startCount(store);
}

} // namespace

void seedDemoStockLevels(FakeCatalogue& catalogue, FakeStockLevels& levels)
{
    if (catalogue.locations.size() < 2)
        return;
    const Json store = catalogue.locations[0]["id"];
    const Json warehouse = catalogue.locations[1]["id"];
    addCards(catalogue, store, warehouse);
    addMovements(catalogue, levels, store.get<std::string>());
    addCounts(levels, store.get<std::string>(), warehouse.get<std::string>());
}

} // namespace pos::test
