/*
 * Runs a Catalog against a database seeded with a small shop, and checks what it lists, finds by
 * barcode and turns into cart items. The fixture's constructor writes the rows through the same
 * helper the tests use for later changes, so a test reads the shared seed, or first writes more
 * rows and then reads. Reads are tasks, which awaitTask runs to their result. Expected lists
 * compare variant ids in order, so they pin the sorting as well as the matching. Many seed rows
 * exist to be left out, so a change to the seed can alter the expected results of several tests.
 */
#include "pos_app/pos/catalog.h"
#include "tests/support/database_fixture.h"
#include "tests/support/seed_pull.h"
#include "tests/support/server_rows.h"

#include <gmock/gmock.h>

namespace pos::app {
namespace {

using core::Decimal;
using ::testing::ElementsAreArray;
namespace t = pos::test;

// Collects the toJson() of each argument into one JSON array, in argument order, which is the form
// writeCatalogRows takes for a table's rows. Any row type with a toJson() fits.
template <class... Rows>
Json page(const Rows&... rows)
{
    return Json::array({rows.toJson()...});
}

// googletest builds a new fixture for each TEST_F, so the seed is written before every test body.
// What a test adds through write() comes on top of these rows.
class CatalogTest : public test::DatabaseTest {
protected:
    // The base class and the catalog member are built before this body runs, so the Catalog
    // already exists when the rows arrive and has to read them from the database afterwards.
    CatalogTest()
    {
        // Rows that are referred to go in before the rows naming them. Two references are left
        // dangling on purpose, the tax "no-such-tax" and the product "p-missing", so the tables
        // must accept them.
        write([](SqliteConnection& c) {
            t::writeCatalogRows(c, "taxes", page(t::TaxRow{"vat", "VAT", "16"}));
            t::writeCatalogRows(c, "categories",
                                page(t::CategoryRow{"drinks", "Drinks"},
                                     t::CategoryRow{"med", "Medicines"},
                                     t::CategoryRow{"bak", "Bakery"}));
            // "Colander" is inactive and "Cola Zero" pending, and both names contain "co": a
            // search for it would return them if either filter were lost. Only p-para has the tax
            // "vat", which later lets a broken rate touch a single item.
            t::writeCatalogRows(
                c, "products",
                page(t::ProductRow{.id = "p-para",
                                   .name = "Paracetamol 500mg",
                                   .categoryId = "med",
                                   .taxId = "vat"},
                     t::ProductRow{.id = "p-cola",
                                   .name = "Coca-Cola",
                                   .categoryId = "drinks",
                                   .taxInclusive = false},
                     t::ProductRow{.id = "p-cafe", .name = "Café Crème"},
                     t::ProductRow{.id = "p-milk", .name = "Молоко"},
                     t::ProductRow{
                         .id = "p-card", .name = "Says \"Hi\" card", .taxId = "no-such-tax"},
                     t::ProductRow{.id = "p-off", .name = "Colander", .isActive = false},
                     t::ProductRow{
                         .id = "p-new", .name = "Cola Zero", .approvalStatus = "pending"}));
            // Each unsellable variant has one reason: v-cola-old is itself inactive under a
            // sellable product, v-off and v-new belong to an inactive and a pending product, and
            // v-orphan has no product at all. Keep the reasons apart, or a failing case no longer
            // tells which rule broke.
            t::writeCatalogRows(
                c, "variants",
                page(t::VariantRow{.id = "v-para", .productId = "p-para", .name = "", .price = 250},
                     t::VariantRow{.id = "v-330",
                                   .productId = "p-cola",
                                   .name = "330ml",
                                   .sku = "CC-330",
                                   .price = 120},
                     t::VariantRow{.id = "v-15",
                                   .productId = "p-cola",
                                   .name = "1.5L",
                                   .sku = "CC-1500",
                                   .price = 300},
                     t::VariantRow{.id = "v-cola-old",
                                   .productId = "p-cola",
                                   .name = "Glass",
                                   .isActive = false},
                     t::VariantRow{.id = "v-cafe", .productId = "p-cafe"},
                     t::VariantRow{.id = "v-milk", .productId = "p-milk", .name = "1L"},
                     t::VariantRow{.id = "v-card", .productId = "p-card"},
                     t::VariantRow{.id = "v-off", .productId = "p-off"},
                     t::VariantRow{.id = "v-new", .productId = "p-new"},
                     t::VariantRow{.id = "v-orphan", .productId = "p-missing", .name = "Orphan"}));
            // pk-free is given no price, so it cannot be sold as a pack although its variant can.
            // pk-15 belongs to v-15, which lets a test ask for it with the wrong variant.
            t::writeCatalogRows(c, "pack_sizes",
                                page(t::PackSizeRow{"pk-6", "v-330", "Pack of 6", "6", 650},
                                     t::PackSizeRow{"pk-free", "v-330", "Loose box", "24"},
                                     t::PackSizeRow{"pk-15", "v-15", "Crate", "12", 3000}));
            // b2 names a pack as well as its variant, so scanning it gives the pack and not the
            // single unit. "dup" stands on two variants of different products to make a scan
            // ambiguous.
            t::writeCatalogRows(
                c, "barcodes",
                page(t::BarcodeRow{"b1", "v-330", "5000112637922"},
                     t::BarcodeRow{"b2", "v-330", "15000112637929", "pk-6"},
                     t::BarcodeRow{"b3", "v-para", "77"}, t::BarcodeRow{"b4", "v-card", "zzz999"},
                     t::BarcodeRow{"b5", "v-15", "dup"}, t::BarcodeRow{"b6", "v-cafe", "dup"}));
            // Just two variants have a stock row. The others must read as having no figure, which
            // is not the same as zero, and a negative figure is kept as it is.
            t::writeCatalogRows(c, "stock_levels",
                                page(t::StockRow{"v-para", "12.500"}, t::StockRow{"v-330", "-3"}));
        });
    }

    // Reduces a search to its variant ids and keeps the order in which items() returned them, so
    // callers can check sorting too. Without a category the search covers the whole catalogue.
    std::vector<std::string> found(std::string search,
                                   std::optional<std::string> category = std::nullopt)
    {
        std::vector<std::string> ids;
        for (const auto& item :
             test::awaitTask(catalog.items(std::move(search), std::move(category))))
            ids.push_back(item.variantId);
        return ids;
    }

    // Built from db(), so it relies on the base class being constructed first and destroyed last.
    Catalog catalog{db()};
};

TEST_F(CatalogTest, Search)
{
    // The cases cover the different ways a text can match: part of a name, part of a SKU, or a
    // whole barcode. "7" occurs inside several stored barcodes and still finds nothing, while
    // "cc-15" finds v-15 because its SKU CC-1500 begins with it. "s \"H" runs across the space in
    // the card's name, so matching is on the text as a whole and not word by word.
    const struct {
        const char* search;
        std::optional<std::string> category;
        std::vector<std::string> ids;
    } cases[] = {
        // every sellable variant, by product name then variant name
        {"", {}, {"v-cafe", "v-15", "v-330", "v-para", "v-card", "v-milk"}},
        {"", "drinks", {"v-15", "v-330"}},
        {"co", {}, {"v-15", "v-330"}}, // LIKE, any case; not the inactive or pending ones
        {"co", "med", {}},
        {"ло", {}, {"v-milk"}},            // two characters, four bytes
        {"77", {}, {"v-para"}},            // a two-character barcode, exactly
        {"7", {}, {}},                     // ...and not a part of one
        {"a-Cola", {}, {"v-15", "v-330"}}, // a hyphen is a character, not an operator
        {"\"Hi\"", {}, {"v-card"}},        // so is a quote
        {"s \"H", {}, {"v-card"}},
        {"cc-15", {}, {"v-15"}}, // SKU, any case
        {"rème", {}, {"v-cafe"}},
        {"5000112637922", {}, {"v-330"}},  // an exact barcode, whatever the names say
        {"15000112637929", {}, {"v-330"}}, // a pack's barcode lists its variant
        {"  para  ", {}, {"v-para"}},
        {"Orphan", {}, {}},
        {"Colander", {}, {}},
        {"Glass", {}, {}},
        {"Cola Zero", {}, {}},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, since all of them share one assertion.
        SCOPED_TRACE(std::string("\"") + c.search + "\" in " + c.category.value_or("any"));
        EXPECT_THAT(found(c.search, c.category), ElementsAreArray(c.ids));
    }
}

TEST_F(CatalogTest, SearchIgnoresControlCharacters)
{
    using namespace std::string_literals;
    // The search is a std::string here, and the literals holding \0 need the s suffix: from a
    // plain literal the text would end at its first NUL. Control characters are dropped, not
    // turned into spaces, so "Para\0cetamol" matches as "Paracetamol", and a text of nothing but
    // NULs counts as the empty search and lists everything.
    const struct {
        std::string search;
        std::vector<std::string> ids;
    } cases[] = {
        {"Para\0cetamol"s, {"v-para"}},
        {"\0\0\0"s, {"v-cafe", "v-15", "v-330", "v-para", "v-card", "v-milk"}},
        {"\tcola\r\n", {"v-15", "v-330"}},
        {"c\x1bo\x7f", {"v-15", "v-330"}}, // two characters left: LIKE
        {"7\u00857", {"v-para"}},          // a barcode typed with a C1 control in it
    };
    for (const auto& c : cases) {
        // PrintToString escapes the control characters, so the trace stays readable.
        SCOPED_TRACE(::testing::PrintToString(c.search));
        EXPECT_THAT(found(c.search), ElementsAreArray(c.ids));
    }
}

TEST_F(CatalogTest, ItemFields)
{
    // One listing serves all the checks below. The displayed name joins product and variant name
    // with a space, as in "Coca-Cola 330ml", and is the product name alone when the variant's is
    // empty, as for v-para.
    const auto items = test::awaitTask(catalog.items(""));
    const auto item = [&](std::string_view id) {
        return *std::find_if(items.begin(), items.end(),
                             [&](const CatalogItem& i) { return i.variantId == id; });
    };
    EXPECT_EQ(item("v-para"),
              (CatalogItem{"v-para", "Paracetamol 500mg", 250, "vat", Decimal::parse("16"), true,
                           Decimal::parse("12.500")}));
    // No tax id gives a zero rate. The tax-exclusive flag comes from the product row.
    EXPECT_EQ(item("v-330"),
              (CatalogItem{"v-330", "Coca-Cola 330ml", 120, std::nullopt, Decimal::zero, false,
                           Decimal::parse("-3")}));
    EXPECT_EQ(item("v-cafe").name, "Café Crème");
    EXPECT_EQ(item("v-cafe").stock, std::nullopt);
    // a tax id naming no tax row: carried, at rate 0
    EXPECT_EQ(item("v-card").taxId, "no-such-tax");
    EXPECT_EQ(item("v-card").taxRate, Decimal::zero);
}

TEST_F(CatalogTest, AtMost200)
{
    write([](SqliteConnection& c) {
        Json variants = Json::array();
        // Counting from 1000 gives every name four digits, so sorting by text and by number agree
        // and the expected ids hold under both.
        for (int i = 0; i < 205; ++i)
            variants.push_back(t::VariantRow{.id = "bulk-" + std::to_string(1000 + i),
                                             .productId = "p-cafe",
                                             .name = "Size " + std::to_string(1000 + i)}
                                   .toJson());
        t::writeCatalogRows(c, "variants", variants);
    });
    // The 205 new variants and the six seeded ones make 211 sellable, of which 200 are returned.
    // With v-cafe at index 0, index 199 holds 1000 + 198.
    const auto ids = found("");
    ASSERT_EQ(ids.size(), 200u);
    EXPECT_EQ(ids[0], "v-cafe"); // no variant name sorts first
    EXPECT_EQ(ids[1], "bulk-1000");
    EXPECT_EQ(ids[199], "bulk-1198");
    // The limit also holds for a search that matches 205 names. An item cut off there, such as
    // 1204, is still reached by a narrower text.
    EXPECT_EQ(found("Size").size(), 200u);
    EXPECT_EQ(found("Size 1204"), std::vector<std::string>{"bulk-1204"});
}

// Mended: the designs of a card listed "Design 1, 10, 11 … 2".
TEST_F(CatalogTest, AProductsVariantsComeInTheOrderTheirNumbersCount)
{
    write([](SqliteConnection& c) {
        Json variants = Json::array();
        // Inserted out of order, so that neither insertion order nor text order, which would give
        // 1, 10, 11, 2, 9, can produce the expected list.
        for (const int design : {10, 2, 11, 1, 9})
            variants.push_back(t::VariantRow{.id = "card-" + std::to_string(design),
                                             .productId = "p-card",
                                             .name = "Design " + std::to_string(design)}
                                   .toJson());
        t::writeCatalogRows(c, "variants", variants);
    });
    const std::vector<std::string> designs{"card-1", "card-2", "card-9", "card-10", "card-11"};
    // The four texts cover the empty search, a match on the product name, one on the variant name,
    // and a two-character one. The order must be the same for each.
    for (const std::string search : {"", "card", "Design", "De"}) {
        SCOPED_TRACE(search);
        std::vector<std::string> cards;
        // The seeded v-card belongs to the same product and turns up in some of these searches.
        // Its id does not start with "card-", so it is skipped.
        for (const std::string& id : found(search))
            if (id.starts_with("card-"))
                cards.push_back(id);
        EXPECT_EQ(cards, designs);
    }
}

TEST_F(CatalogTest, ByBarcode)
{
    // The blank and the tab around the code must be trimmed before the exact comparison.
    const auto unit = test::awaitTask(catalog.byBarcode(" 5000112637922\t"));
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->variantId(), "v-330");
    EXPECT_EQ(unit->packSizeId(), std::nullopt);
    EXPECT_EQ(unit->productName(), "Coca-Cola 330ml");
    EXPECT_EQ(unit->quantity(), Decimal::fromInt(1));
    EXPECT_EQ(unit->unitPrice(), 120);
    EXPECT_EQ(unit->packFactor(), std::nullopt);

    // A scanned pack is one line item of quantity 1 at the pack's own price: 650, not 6 × 120 =
    // 720. The six units appear only in the pack factor.
    const auto pack = test::awaitTask(catalog.byBarcode("15000112637929"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->packSizeId(), "pk-6");
    EXPECT_EQ(pack->productName(), "Coca-Cola 330ml (Pack of 6)");
    EXPECT_EQ(pack->unitPrice(), 650);
    EXPECT_EQ(pack->packFactor(), Decimal::parse("6"));
    EXPECT_EQ(pack->quantity(), Decimal::fromInt(1));
    EXPECT_FALSE(pack->taxInclusive());

    // The code differs from a stored one in its last digit, and an unknown barcode is an empty
    // result. One shared by two variants throws instead of choosing between them.
    EXPECT_EQ(test::awaitTask(catalog.byBarcode("5000112637923")), std::nullopt);
    EXPECT_THROW(test::awaitTask(catalog.byBarcode("dup")), std::runtime_error);
}

TEST_F(CatalogTest, CartItemFor)
{
    const auto quantity = Decimal::parse("2.5");
    const auto loose = test::awaitTask(catalog.cartItemFor("v-para", std::nullopt, quantity));
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->quantity(), quantity);
    EXPECT_EQ(loose->taxId(), "vat");
    EXPECT_EQ(loose->taxRate(), Decimal::parse("16"));

    // The quantity counts packs, and the base quantity is that times the pack's factor: 3 crates ×
    // 12 = 36 units.
    const auto crates = test::awaitTask(catalog.cartItemFor("v-15", "pk-15", Decimal::fromInt(3)));
    ASSERT_TRUE(crates);
    EXPECT_EQ(crates->productName(), "Coca-Cola 1.5L (Crate)");
    EXPECT_EQ(crates->quantity(), Decimal::fromInt(3));
    EXPECT_EQ(crates->baseQuantity(), Decimal::parse("36.000"));

    // Every pair here must give an empty result and not throw. A pack that cannot be used also
    // does not fall back to the loose variant, although v-330 alone is sellable.
    const struct {
        const char* variant;
        std::optional<std::string> pack;
    } nothing[] = {
        {"v-off", {}},        {"v-new", {}},  {"v-cola-old", {}},
        {"v-orphan", {}},     {"v-none", {}}, {"v-330", "pk-free"}, // a pack without a price
        {"v-330", "pk-15"},                                         // a pack of another variant
        {"v-330", "pk-none"},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(std::string(c.variant) + " / " + c.pack.value_or("-"));
        EXPECT_EQ(test::awaitTask(catalog.cartItemFor(c.variant, c.pack)), std::nullopt);
    }
}

// Texts the pull refuses today may sit in a file written before: each costs only its own item.
TEST_F(CatalogTest, AStoredDecimalThatDoesNotReadCostsOnlyItsOwnItem)
{
    // Direct SQL puts in the unreadable texts without going through writeCatalogRows.
    write([](SqliteConnection& c) {
        c.exec("UPDATE taxes SET rate = 'abc' WHERE id = 'vat'");
        c.exec("UPDATE stock_levels SET quantity = 'null' WHERE variant_id = 'v-330'");
        c.exec("UPDATE pack_sizes SET quantity = '1e5' WHERE id = 'pk-6'");
    });
    // v-para's tax rate does not read: it cannot be priced.
    EXPECT_THAT(found(""), ElementsAreArray({"v-cafe", "v-15", "v-330", "v-card", "v-milk"}));
    // Asked again by name and by id, since the item has to be missing from each way of reaching
    // it. Compare v-card, whose tax row is missing: it stays listed at rate 0, while a rate that
    // is there but unreadable removes the item.
    EXPECT_THAT(found("Paracetamol"), ::testing::IsEmpty());
    EXPECT_EQ(test::awaitTask(catalog.cartItemFor("v-para", std::nullopt)), std::nullopt);
    // v-330's stock figure does not read: sold without one; its pack's factor does not read.
    EXPECT_TRUE(test::awaitTask(catalog.cartItemFor("v-330", std::nullopt)));
    // Both barcodes belong to v-330: the unit still sells, and only the pack with the unreadable
    // factor is lost.
    EXPECT_EQ(test::awaitTask(catalog.byBarcode("5000112637922"))->variantId(), "v-330");
    EXPECT_EQ(test::awaitTask(catalog.byBarcode("15000112637929")), std::nullopt);
    for (const CatalogItem& item : test::awaitTask(catalog.items("co")))
        EXPECT_EQ(item.stock, std::nullopt) << item.variantId;
}

TEST_F(CatalogTest, CategoriesByName)
{
    // The seed writes Drinks, Medicines, Bakery, so the expected order comes from sorting by name.
    const auto categories = test::awaitTask(catalog.categories());
    std::vector<std::string> names;
    for (const auto& category : categories)
        names.push_back(category.name());
    EXPECT_THAT(names, ElementsAreArray({"Bakery", "Drinks", "Medicines"}));
}

// The sell screen's one read of a keystroke: what the two reads give, the search trimmed alike.
TEST_F(CatalogTest, AListingHoldsTheCategoriesAndTheItemsOfItsSearch)
{
    const auto ids = [](const std::vector<CatalogItem>& items) {
        std::vector<std::string> listed;
        for (const CatalogItem& item : items)
            listed.push_back(item.variantId);
        return listed;
    };
    const auto names = [](const std::vector<app::Category>& categories) {
        std::vector<std::string> listed;
        for (const auto& category : categories)
            listed.push_back(category.name());
        return listed;
    };
    // "co" in "med" finds no items, which shows that the categories are still listed in full when
    // the search comes up empty.
    const std::pair<const char*, std::optional<std::string>> searches[] = {
        {"", {}}, {"", "drinks"}, {"  para\t ", {}}, {"co", "med"}, {"5000112637922", {}}};
    for (const auto& [search, category] : searches) {
        SCOPED_TRACE(std::string("\"") + search + "\" in " + category.value_or("any"));
        const auto listing = test::awaitTask(catalog.listing(search, category));
        // The categories are compared with the unfiltered list for every search, so neither the
        // text nor the chosen category may narrow them.
        EXPECT_EQ(names(listing.categories), names(test::awaitTask(catalog.categories())));
        EXPECT_EQ(ids(listing.items), ids(test::awaitTask(catalog.items(search, category))));
    }
}

TEST_F(CatalogTest, PullUpdatesAndDeletesReachTheSearch)
{
    write([](SqliteConnection& c) {
        // The product is written again under its existing id, which must replace the old name in
        // the search as well: "Coca" then finds nothing. v-15 is deleted, so "peps" finds v-330
        // alone.
        t::writeCatalogRows(c, "products", page(t::ProductRow{.id = "p-cola", .name = "Pepsi"}));
        t::writeCatalogRows(c, "variants", Json::array({t::deletedRow("v-15")}));
    });
    EXPECT_THAT(found("Coca"), ElementsAreArray(std::vector<std::string>{}));
    EXPECT_THAT(found("peps"), ElementsAreArray({"v-330"}));
}

// What one or two characters find is planned from the catalogue and the plan kept for the next
// search of the same text: a change of the catalogue by the database itself, and one by another
// connection to the file, are each found by the next search.
TEST_F(CatalogTest, ShortSearchesFindWhatEachChangeOfTheCatalogueAdds)
{
    // Has to run before any change: it leaves a kept plan that finds nothing, which the next
    // search would repeat if the plan were not renewed.
    EXPECT_THAT(found("qx"), ElementsAreArray(std::vector<std::string>{}));
    write([](SqliteConnection& c) {
        t::writeCatalogRows(c, "products", page(t::ProductRow{.id = "p-qx", .name = "Aqxb"}));
        t::writeCatalogRows(c, "variants",
                            page(t::VariantRow{.id = "v-box", .productId = "p-qx", .name = "Box"}));
    });
    EXPECT_THAT(found("qx"), ElementsAreArray({"v-box"}));
    // A second connection writes to the same file, past the fixture's write() and without any call
    // on the catalog, so the change can only be noticed from the database.
    auto other = t::openRaw(folder().file());
    other.exec("INSERT INTO variants (id, product_id, name, price, is_active) VALUES "
               "('v-can', 'p-qx', 'Can', 100, 1)");
    EXPECT_THAT(found("qx"), ElementsAreArray({"v-box", "v-can"}));
    other.exec("UPDATE variants SET is_active = 0 WHERE id = 'v-box'");
    EXPECT_THAT(found("qx"), ElementsAreArray({"v-can"}));
    // A sale's stock rows keep the plan; a product renamed alone changes its variants' search rows.
    write([](SqliteConnection& c) {
        // v-para does not match "qx", so the result must stay the same.
        c.exec("UPDATE stock_levels SET quantity = '11.500' WHERE variant_id = 'v-para'");
    });
    EXPECT_THAT(found("qx"), ElementsAreArray({"v-can"}));
    write([](SqliteConnection& c) {
        // Only the product row is written, yet both its variants must now be found. They come
        // after v-can because "Aqxb" sorts before "Coqxa".
        t::writeCatalogRows(c, "products", page(t::ProductRow{.id = "p-cola", .name = "Coqxa"}));
    });
    EXPECT_THAT(found("qx"), ElementsAreArray({"v-can", "v-15", "v-330"}));
}

} // namespace
} // namespace pos::app
