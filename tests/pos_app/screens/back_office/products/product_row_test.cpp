// What a product row of the products list shows: its price, its variants' count, the first SKU
// and its tags, in that order.
#include "pos_app/screens/back_office/products/product_row.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Builds products as JSON, turns each into a list row and compares the row's texts and flags with
// a table of cases. A variant's id is made from its price, so the two variants at 300 share the id
// v300; the expected texts do not depend on it. Without a SKU the field is null, and the row then
// leaves that fact out.
Json variant(int price, Json sku = nullptr)
{
    return {{"id", "v" + std::to_string(price)}, {"price", price}, {"sku", std::move(sku)}};
}

TEST(ProductRowTest, ShowsPriceFactsAndTagsByTheVariants)
{
    EnglishLocale locale;
    const app::AppLocalizations l = english();
    struct Case {
        const char* what;
        Json product;
        const char* price;
        const char* facts;
        // True only where the price is a phrase with a word in it, as in the case with two
        // different prices.
        bool sentence;
    };
    const Case cases[] = {
        {"one variant",
         {{"id", "p"}, {"name", "Ibuprofen"}, {"variants", {variant(450, "IBU-200")}}},
         "4.50",
         "IBU-200",
         false},
        {"equal prices",
         {{"id", "p"}, {"name", "Plasters"}, {"variants", {variant(300), variant(300)}}},
         "3.00",
         "2 variants",
         false},
        {"two prices, the lowest not first",
         {{"id", "p"},
          {"name", "Sunscreen"},
          {"approval_status", "pending"},
          {"variants", {variant(1990, "SUN-200"), variant(850, "SUN-50")}}},
         "from \u20668.50\u2069",
         "2 variants · SUN-200 · Waiting for approval",
         true},
        {"no variants",
         {{"id", "p"}, {"name", "Delivery"}, {"is_active", false}, {"variants", Json::array()}},
         "",
         "Inactive",
         false},
        {"no approval status counts as approved",
         {{"id", "p"}, {"name", "Gauze"}, {"variants", {variant(120)}}},
         "1.20",
         "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto product = app::ProductInfo::fromJson(c.product);
        const app::RowEntry row = app::productRow(l, product, {});
        EXPECT_EQ(row.key, QStringLiteral("product-row-p"));
        EXPECT_EQ(row.title, QString::fromStdString(product.name));
        // Prices are whole hundredths, so 850 shows as 8.50. When they differ the lowest is shown,
        // enclosed in the Unicode marks U+2066 and U+2069 that keep it left to right inside the
        // phrase.
        EXPECT_EQ(row.trailing, QString::fromUtf8(c.price));
        EXPECT_EQ(row.trailingIsSentence, c.sentence);
        EXPECT_EQ(app::RowList::joinedSubtitle(row.subtitle), QString::fromUtf8(c.facts));
        EXPECT_EQ(row.disabled, !product.isActive);
    }
}

} // namespace
} // namespace pos::test
