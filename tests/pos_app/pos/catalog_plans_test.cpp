// The catalogue listing by either plan against its plainest statement, on a catalogue whose
// names collide in every way that decides what is listed and in which order.
#include "pos_app/data/schema.h"
#include "pos_app/pos/catalog.h"
#include "pos_app/pos/catalog_query.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <functional>
#include <tuple>

namespace pos::app {
namespace {

namespace t = pos::test;
using ::testing::ElementsAreArray;

constexpr int productCount = 1'500;
constexpr int variantsPerProduct = 3;

constexpr std::array brands = {"Para",  "Paracet", "Paracetamol", "Ibu",    "Ibuprofen",
                               "Zenmi", "Éclair",  "éclair",      "Молоко", "Cola"};
// "Tablets" in four forms of five: its matches are more than fewMatches.
constexpr std::array forms = {"Tablets", "Syrup", "Tablets", "Cream 1% Tablets", "Tablets"};
constexpr std::array strengths = {"100mg", "500mg", "1%", "5mg/ml"};
const std::array<std::optional<std::string>, 4> variantNames = {"Pack of 10", "Pack of 20",
                                                                std::nullopt, ""};

std::string productName(int i)
{
    if (i % 7 == 6) // the same name as the product before: equal names meet in the order
        return productName(i - 1);
    return std::string(brands[i % brands.size()]) + " " + strengths[(i / 10) % strengths.size()] +
        " " + forms[(i / 3) % forms.size()];
}

std::string variantId(int i, int v)
{
    return "v" + std::to_string(i) + "-" + std::to_string(v);
}

std::string barcodeOf(int i, int v)
{
    return std::to_string(6'000'000'000'000 + i * 10 + v);
}

const std::string longNumber = "123456789012345678901234567890";
// A category whose search keys carry the same bits as those of "tabs": a listing of "tabs" must
// tell them apart by their products.
const std::string tabsAlike = "abpy";

Json catalogueRows(const std::string& stream)
{
    Json rows = Json::array();
    const auto add = [&rows](const auto& row) { rows.push_back(row.toJson()); };
    if (stream == "taxes") {
        add(t::TaxRow{"vat", "VAT", "16"});
        add(t::TaxRow{"zero", "Zero", "0"});
    } else if (stream == "categories") {
        add(t::CategoryRow{"tabs", "Tablets"});
        add(t::CategoryRow{"liquids", "Liquids"});
    } else if (stream == "products") {
        const std::array<std::optional<std::string>, 4> taxes = {"vat", "zero", std::nullopt,
                                                                 "no-such-tax"};
        for (int i = 0; i < productCount; ++i)
            add(t::ProductRow{.id = "p" + std::to_string(i),
                              .name = productName(i),
                              .categoryId = i % 3 == 0 ? std::optional<std::string>("tabs")
                                  : i % 3 == 1         ? std::optional<std::string>("liquids")
                                  : i % 6 == 5         ? std::optional<std::string>(tabsAlike)
                                                       : std::nullopt,
                              .taxId = taxes[i % taxes.size()],
                              .taxInclusive = i % 2 == 0,
                              .isActive = i % 11 != 3,
                              .approvalStatus = i % 13 == 4 ? "pending" : "approved"});
        // Letters the search index folds onto ASCII ones (the Kelvin sign, the long s) where
        // LIKE does not, and texts of two characters that only end a variant's name or SKU.
        add(t::ProductRow{.id = "p-fold", .name = "\u212Aelvin \u017Fyrup", .taxId = "vat"});
        add(t::ProductRow{.id = "p-ends", .name = "Adj", .taxId = "vat"});
        // A NUL ends the text LIKE reads; the search index reads on.
        add(t::ProductRow{.id = "p-nul", .name = std::string("Nul\0qvw", 7), .taxId = "vat"});
    } else if (stream == "variants") {
        for (int i = 0; i < productCount; ++i)
            for (int v = 0; v < variantsPerProduct; ++v)
                add(t::VariantRow{.id = variantId(i, v),
                                  .productId = "p" + std::to_string(i),
                                  .name = variantNames[(i + v) % variantNames.size()],
                                  .sku = v == 2 ? std::nullopt
                                                : std::optional("SKU-" + std::to_string(i) + "-" +
                                                                std::to_string(v)),
                                  .price = 100 + i,
                                  .isActive = !(v == 1 && i % 5 == 0)});
        add(t::VariantRow{.id = "orphan", .productId = "p-missing", .name = "Tablets"});
        add(t::VariantRow{.id = "fold-0", .productId = "p-fold", .name = "Pack zq", .sku = "QZ"});
        add(t::VariantRow{.id = "fold-1", .productId = "p-fold", .name = "Ünï", .sku = "Kelvin"});
        // Letters found nowhere else, each only where no three-character term begins with it:
        // the last of a product's name before a variant without a name, the last two of a
        // variant's name or SKU, and a name or SKU of one or two letters.
        add(t::VariantRow{.id = "ends-0", .productId = "p-ends", .sku = "W"});
        add(t::VariantRow{.id = "ends-1", .productId = "p-ends", .name = "Hx", .sku = "dY"});
        add(t::VariantRow{.id = "ends-2", .productId = "p-ends", .name = "Ёж", .sku = "ЖЁ"});
        add(t::VariantRow{.id = "ends-3", .productId = "p-ends", .name = "", .sku = "G"});
        add(t::VariantRow{.id = "nul-0", .productId = "p-nul", .name = "Box"});
    } else if (stream == "pack_sizes") {
        add(t::PackSizeRow{"box", variantId(20, 0), "Box", "10", 900});
    } else if (stream == "barcodes") {
        for (int i = 0; i < productCount; i += 4)
            add(t::BarcodeRow{"b" + std::to_string(i), variantId(i, 0), barcodeOf(i, 0)});
        // codes that are also texts the names contain, on variants whose names do not
        add(t::BarcodeRow{"ib", variantId(9, 0), "ib"});    // Cola: two characters
        add(t::BarcodeRow{"tab", variantId(31, 0), "Tab"}); // a Syrup
        add(t::BarcodeRow{"seven", variantId(18, 2), "7"}); // one character
        add(t::BarcodeRow{"pack", variantId(20, 0), "Zenmi 500mg", "box"});
        add(t::BarcodeRow{"off", variantId(5, 1), "Syrup"}); // an inactive variant
        add(t::BarcodeRow{"long", variantId(41, 1), longNumber});
        // a code its variant's name also matches, and one code twice on one variant
        add(t::BarcodeRow{"para", variantId(0, 0), "Para"});
        add(t::BarcodeRow{"twice-1", variantId(7, 0), "Twice"});
        add(t::BarcodeRow{"twice-2", variantId(7, 0), "Twice"});
    } else if (stream == "stock_levels") {
        for (int i = 0; i < productCount; ++i)
            for (int v = 0; v < variantsPerProduct; ++v)
                if ((i + v) % 3 != 0)
                    add(t::StockRow{variantId(i, v), std::to_string(i % 50) + ".250"});
    }
    return rows;
}

void seedCatalogue(SqliteConnection& c)
{
    for (const char* stream :
         {"taxes", "categories", "products", "variants", "pack_sizes", "barcodes", "stock_levels"})
        t::writeCatalogRows(c, stream, catalogueRows(stream));
    // A rowid too large for the search key to hold: the variant is keyed apart, at the head of
    // the listings of its product's name ("Para 100mg Tablets").
    c.exec("INSERT INTO variants (rowid, id, product_id, name, sku, price, is_active) VALUES "
           "(8388613, 'far', 'p0', 'A far pack', 'FAR-1', 100, 1)");
}

// One listed row with the names it is ordered by.
struct Listed {
    std::string productName;
    std::optional<std::string> variantName;
    CatalogItem item;

    auto key() const { return std::tie(productName, variantName, item.variantId); }
};

std::vector<Listed> rowsOf(SqliteConnection& c, const CatalogStatement& query)
{
    auto statement = c.prepare(query.sql);
    for (std::size_t i = 0; i < query.args.size(); ++i)
        statement.bindValue(static_cast<int>(i + 1), query.args[i]);
    std::vector<Listed> rows;
    while (statement.step())
        rows.push_back(Listed{statement.text(1),
                              statement.isNull(2) ? std::nullopt : std::optional(statement.text(2)),
                              catalogItemFrom(statement).value()});
    return rows;
}

std::vector<Listed> listing(SqliteConnection& c, const CatalogStatement& query)
{
    return rowsOf(c, query);
}

// Two listings are the same when they hold the same names in the same order and the same rows:
// the statement leaves the order of rows with equal names open, and which of them make the cut
// at 200, so the rows of the last name are compared by name only.
void expectSameListing(std::vector<Listed> actual, std::vector<Listed> expected)
{
    const auto names = [](const std::vector<Listed>& rows) {
        std::vector<std::pair<std::string, std::optional<std::string>>> keys;
        for (const auto& row : rows)
            keys.emplace_back(row.productName, row.variantName);
        return keys;
    };
    ASSERT_EQ(names(actual), names(expected));
    const auto settled = [](std::vector<Listed>& rows) {
        if (!rows.empty()) {
            const auto last = std::make_pair(rows.back().productName, rows.back().variantName);
            std::erase_if(rows, [&](const Listed& row) {
                return std::make_pair(row.productName, row.variantName) == last;
            });
        }
        std::sort(rows.begin(), rows.end(),
                  [](const Listed& a, const Listed& b) { return a.key() < b.key(); });
        std::vector<CatalogItem> items;
        for (const auto& row : rows)
            items.push_back(row.item);
        return items;
    };
    EXPECT_EQ(settled(actual), settled(expected));
}

const std::vector<std::string> searches = {
    // empty, one and two characters (LIKE)
    "", "a", "T", "7", "é", "É", "%", "_", "\\", "1%", "ib", "IB", "мо", "Мо", "%%", "g/",
    // three characters or more (full text): many matches, few, none
    "Tab", "tablets", "Tablets P", "Para", "Paracetamol 500mg Tablets Pack of 10", "zenmi ",
    "ÉCLAIR", "éclair", "Молоко", "SKU-1", "SKU-1499-1", "Pack of 20", "Cream 1%", "nothing here",
    // barcodes, some of them also texts in names
    "6000000000040", "6000000000041", "Zenmi 500mg", "Syrup", longNumber, "Twice",
    // folded by the index but not by LIKE; one or two characters at the end of a name or SKU
    // only, in either case
    "kelvin", "KELVIN", "syrup", "elvin \u017F", "zq", "ZQ", "qz", "Qz", "in", "nï", "Ün", "\u212A",
    "\u017F", "j", "J", "dj", "w", "W", "h", "H", "x", "hx", "d", "y", "DY", "g", "ж", "Ж", "ё",
    "Ё", "ёж", "Ёж", "жё", "ЖЁ", "\xff", "a\xd0", "ke", "Ke", "kE",
    // after a NUL, which LIKE does not read
    "qv", "qvw",
    // full-text and SQL syntax, quotes, very long text
    "\"", "\"\"\"", "a\"b", "s \"", "NEAR(Para Ibu)", "Para OR Ibu", "Tab*", "^Tab", "-Tab",
    "name:Tab", "(Tab)", "AND", "0m_", "%Ta", "\\Ta", "1%\\", "'; DROP TABLE variants; --",
    std::string(5'000, '9'), std::string(20'000, 'x'), "Tablets " + std::string(3'000, 'T')};

class CatalogPlans : public t::DatabaseTest {
protected:
    CatalogPlans()
    {
        write([](SqliteConnection& c) { seedCatalogue(c); });
    }

    std::vector<CatalogItem> listed(const std::string& search,
                                    const std::optional<std::string>& category = std::nullopt)
    {
        return t::awaitTask(catalog.items(search, category));
    }

    Catalog catalog{db()};
};

// Run once for every product and once within a category, side by side: the searches are many.
class CatalogPlansIn : public CatalogPlans,
                       public ::testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(CatalogPlansIn, BothPlansListWhatThePlainStatementLists)
{
    const std::optional<std::string>& category = GetParam();
    for (const auto& search : searches) {
        SCOPED_TRACE("\"" + search.substr(0, 40) + "\"");
        read([&](SqliteConnection& c) {
            const auto reference = listing(c, catalogItemsStatement(search, category));
            for (const auto plan :
                 {CatalogPlan::inNameOrder, CatalogPlan::matchesFirst, CatalogPlan::inSearchOrder})
                expectSameListing(listing(c, plannedItemsStatement(c, search, category, plan)),
                                  reference);
        });
        const auto chosen = read([&](SqliteConnection& c) {
            auto rows = listing(c, chosenItemsStatement(c, search, category));
            expectSameListing(rows, listing(c, catalogItemsStatement(search, category)));
            return rows;
        });
        std::vector<CatalogItem> items;
        for (const auto& row : chosen)
            items.push_back(row.item);
        EXPECT_EQ(listed(search, category), items);
    }
}

INSTANTIATE_TEST_SUITE_P(AnyOrOne, CatalogPlansIn,
                         ::testing::Values(std::nullopt, std::optional<std::string>("tabs")),
                         [](const auto& param) { return param.param.value_or("any"); });

TEST_F(CatalogPlans, ACategoryOfTheSameKeyBitsIsNotListed)
{
    const auto bitsOf = [this](const std::string& category) {
        return read([&](SqliteConnection& c) {
            auto statement = c.prepare("SELECT " + catalogSearchCategoryOf("?1"));
            statement.bind(1, std::string_view(category));
            statement.step();
            return statement.int64(0);
        });
    };
    ASSERT_EQ(bitsOf(tabsAlike), bitsOf("tabs")) << "the seed no longer holds the case";
    for (const std::string search : {"Tablets", "ib", "Para", "Zenmi"}) {
        SCOPED_TRACE(search);
        const auto tabs = listed(search, "tabs");
        const auto alike = listed(search, tabsAlike);
        ASSERT_FALSE(tabs.empty());
        ASSERT_FALSE(alike.empty());
        for (const auto& item : alike)
            EXPECT_EQ(std::count(tabs.begin(), tabs.end(), item), 0) << item.name;
    }
}

TEST_F(CatalogPlans, MatchesAreStreamedInSearchOrderUnlessTooManyTermsBeginWithThem)
{
    const auto planFor = [this](std::string search) {
        return read([&](SqliteConnection& c) { return chooseCatalogPlan(c, search); });
    };
    const auto walked = CatalogPlan::inNameOrder;
    const auto first = CatalogPlan::matchesFirst;
    const auto streamed = CatalogPlan::inSearchOrder;
    const std::vector<std::pair<std::string, CatalogPlan>> cases = {
        {"", walked},             // nothing to find first
        {"a", walked},            // one character that begins too many terms, of most variants
        {"j", streamed},          // one character that only ends a product's name
        {"мо", streamed},         // two characters, not ASCII, folded as the index folds them
        {"\xff", walked},         // not UTF-8: the index cannot fold it
        {"ib", streamed},         // two characters of about 900 variants
        {"zq", streamed},         // two characters that only end a variant's name
        {"ke", streamed},         // two characters the index also finds where LIKE does not
        {"qv", streamed},         // two characters after a NUL
        {"Tab", streamed},        // more matches than fewMatches
        {"Zenmi", streamed},      // fewer
        {longNumber, first},      // a code: not counted
        {"6000000000040", first}, // a code
        {"\"\"\"", streamed},     // no match
    };
    for (const auto& [search, plan] : cases)
        EXPECT_EQ(planFor(search), plan) << search;
}

// How SQLite runs the statement, one line a step.
std::string queryPlan(SqliteConnection& c, const CatalogStatement& query)
{
    auto statement = c.prepare("EXPLAIN QUERY PLAN " + query.sql);
    std::string plan;
    while (statement.step())
        plan += statement.text(3) + "\n";
    return plan;
}

// Where the variants lead, each listed match's product and stock level are read from one entry of
// an index that holds every column read of them, never from an index entry and then the row:
// streamed, found first, listed whole, within a category.
TEST_F(CatalogPlans, AMatchsProductAndStockAreReadFromTheirIndexesAlone)
{
    using ::testing::HasSubstr;
    using ::testing::Not;
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"Tab", std::nullopt}, {"Tablets", "tabs"}, {"Zenmi", std::nullopt},
        {"zq", std::nullopt},  {"ib", "tabs"},      {"6000000000040", std::nullopt}};
    for (const auto& [search, category] : cases) {
        SCOPED_TRACE(search);
        const std::string plan = read([&](SqliteConnection& c) {
            return queryPlan(c, chosenItemsStatement(c, search, category));
        });
        EXPECT_THAT(plan, HasSubstr("USING COVERING INDEX stock_levels_quantity"));
        EXPECT_THAT(plan, Not(HasSubstr("sqlite_autoindex_stock_levels")));
        if (search != "6000000000040") { // the plain statement: SQLite joins as it chooses
            EXPECT_THAT(plan, HasSubstr("USING COVERING INDEX products_sellable_by_id"));
            EXPECT_THAT(plan, Not(HasSubstr("sqlite_autoindex_products")));
        }
    }
}

// The differential test would pass on two plans equally wrong: what a search lists is also
// worked out from the seed itself, without SQL.
std::vector<std::string> expectedNames(const std::function<bool(const std::string&)>& matches,
                                       const std::string& barcodeVariant = {})
{
    using Key = std::tuple<std::string, std::optional<std::string>, std::string>;
    std::vector<Key> rows;
    for (int i = 0; i < productCount; ++i) {
        if (i % 11 == 3 || i % 13 == 4) // inactive or not approved
            continue;
        for (int v = 0; v < variantsPerProduct; ++v) {
            const auto name = variantNames[(i + v) % variantNames.size()];
            const bool named = matches(productName(i)) || (name && matches(*name));
            if ((named || variantId(i, v) == barcodeVariant) && !(v == 1 && i % 5 == 0))
                rows.emplace_back(productName(i), name, variantId(i, v));
        }
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < rows.size() && i < Catalog::maxItems; ++i)
        ids.push_back(
            std::get<0>(rows[i]) +
            (std::get<1>(rows[i]).value_or("").empty() ? "" : " " + *std::get<1>(rows[i])));
    return ids;
}

std::vector<std::string> namesOf(const std::vector<CatalogItem>& items)
{
    std::vector<std::string> names;
    for (const auto& item : items)
        names.push_back(item.name);
    return names;
}

TEST_F(CatalogPlans, ListingMatchesTheSeed)
{
    const auto contains = [](std::string part) {
        return [part](const std::string& name) { return name.find(part) != std::string::npos; };
    };
    const auto tablets = namesOf(listed("Tablets"));
    EXPECT_EQ(tablets.size(), Catalog::maxItems);
    EXPECT_EQ(tablets, expectedNames(contains("Tablets")));
    // two characters: any ASCII case in the names, and the variant whose barcode is "ib"
    EXPECT_EQ(namesOf(listed("ib")), expectedNames(contains("Ib"), variantId(9, 0)));
    EXPECT_EQ(namesOf(listed("1%")), expectedNames(contains("1%")));
    EXPECT_EQ(namesOf(listed("_")), std::vector<std::string>{});
    // the index folds the Kelvin sign onto k, LIKE does not: three characters find it, two not
    EXPECT_EQ(
        namesOf(listed("kelvin")),
        (std::vector<std::string>{"\u212Aelvin \u017Fyrup Pack zq", "\u212Aelvin \u017Fyrup Ünï"}));
    EXPECT_EQ(namesOf(listed("zq")), std::vector<std::string>{"\u212Aelvin \u017Fyrup Pack zq"});
    EXPECT_EQ(namesOf(listed("qz")), std::vector<std::string>{"\u212Aelvin \u017Fyrup Pack zq"});
    // two characters: the Kelvin sign's variant by its SKU alone; none after a NUL
    EXPECT_EQ(namesOf(listed("ke")), std::vector<std::string>{"\u212Aelvin \u017Fyrup Ünï"});
    EXPECT_EQ(namesOf(listed("qv")), std::vector<std::string>{});
    // one letter only at the ends of names and SKUs; LIKE folds no Cyrillic case, the index does
    EXPECT_EQ(namesOf(listed("j")), (std::vector<std::string>{"Adj", "Adj", "Adj Hx", "Adj Ёж"}));
    EXPECT_EQ(namesOf(listed("W")), std::vector<std::string>{"Adj"});
    EXPECT_EQ(namesOf(listed("ё")), std::vector<std::string>{});
    EXPECT_EQ(namesOf(listed("Ё")), std::vector<std::string>{"Adj Ёж"});
    EXPECT_EQ(namesOf(listed("Twice")),
              expectedNames([](const std::string&) { return false; }, variantId(7, 0)));
    ASSERT_EQ(listed(longNumber).size(), 1u);
    EXPECT_EQ(listed(longNumber).front().variantId, variantId(41, 1));
}

TEST(CatalogReadIndexes, FileWithoutThemGainsThemAtOpenAndListsTheSame)
{
    t::DatabaseFolder folder;
    {
        auto raw = t::openRaw(folder.file());
        raw.exec("BEGIN");
        for (const auto& statement : createStatements())
            raw.exec(statement);
        seedCatalogue(raw);
        raw.exec("PRAGMA user_version = " + std::to_string(currentSchemaVersion));
        raw.exec("COMMIT");
    }
    const auto indexCount = [](SqliteConnection& c) {
        return c.firstInt64("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                            "('products_sellable_by_name', 'products_sellable_by_category', "
                            "'variants_sellable', 'variants_name_end', 'variants_sku_end', "
                            "'variants_name_last', 'variants_sku_last', 'products_name_last')");
    };
    {
        auto raw = t::openRaw(folder.file());
        ASSERT_EQ(indexCount(raw), 0);
    }
    auto db = folder.open();
    Catalog catalog(*db);
    for (const std::string search : {"", "ib", "Tablets", "Zenmi"}) {
        SCOPED_TRACE(search);
        t::awaitTask(db->run([&](SqliteConnection& c) {
            expectSameListing(listing(c, chosenItemsStatement(c, search, std::nullopt)),
                              listing(c, catalogItemsStatement(search, std::nullopt)));
        }));
        EXPECT_FALSE(t::awaitTask(catalog.items(search)).empty());
    }
    EXPECT_EQ(t::awaitTask(db->run(indexCount)), 8);
    EXPECT_EQ(t::awaitTask(
                  db->run([](SqliteConnection& c) { return c.firstInt64("PRAGMA user_version"); })),
              currentSchemaVersion);
    t::awaitTask(db->close());
}

} // namespace
} // namespace pos::app
