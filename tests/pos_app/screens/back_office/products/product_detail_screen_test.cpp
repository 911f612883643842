// The product detail against the fake catalogue: what it shows of each variant and its stock,
// and the editor it opens, after which it reads the product again or closes.
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/screens/back_office/products/product_edit_screen.h"
#include "pos_app/theme/app_theme.h"
#include "pos_app/theme/theme_scope.h"
#include "tests/pos_app/screens/back_office/products/products_fixture.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Opens the product detail over a blank root and reads its rows by object name, comparing texts,
// colours and the number of requests the fake server recorded. The catalogue has to be set before
// the screen is pushed, because the screen reads it then; later changes show only after another
// read. Tests that need a fresh read pop the screen and open it again, or go through the editor or
// the refresh action.
class ProductDetailTest : public ProductsTest {
protected:
    ProductDetailTest() { open(new QWidget); }
    // The name appearing marks the end of the load. A failed assertion leaves only this helper, so
    // the calling test still runs on.
    void openDetail(const std::string& id)
    {
        stack->push(new app::ProductDetailScreen(providers, id));
        ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("product-name")); }));
    }
    // Empty when the row shows no value, which is how the tests tell a left-out row from one with
    // a placeholder text.
    std::optional<QString> value(const QString& row) const
    {
        return textOnTop(row + QStringLiteral("-value"));
    }
    // The colour is compared with the error colour of the theme in force at that widget, not with
    // a fixed value. A row that is not there counts as false.
    bool inErrorColour(const QString& row) const
    {
        auto* text = onTop<app::ThemedText>(row + QStringLiteral("-value"));
        return text && text->textColor() == app::themeOf(text).color(&app::ColorScheme::error);
    }
};

TEST_F(ProductDetailTest, ShowsEveryVariantWithItsPacksAndItsStockAtEveryLocation)
{
    // The variants differ on purpose: v1 has no name, two barcodes, a pack without a price and
    // stock only at loc-1, while v2 has a name, no SKU, empty lists and stock only at loc-2.
    // Quantities come as decimal strings and prices as whole hundredths.
    Json product = {
        {"id", "p1"},
        {"name", "Ibuprofen 200"},
        {"is_active", false},
        {"approval_status", "pending"},
        {"variants",
         {{{"id", "v1"},
           {"name", nullptr},
           {"price", 450},
           {"sku", "IBU"},
           {"barcodes", {{{"code", "5000001"}}, {{"code", "5000002"}}}},
           {"pack_sizes",
            {{{"id", "k1"}, {"name", "Box"}, {"quantity", "12.000"}, {"price", 4800}},
             {{"id", "k2"}, {"name", "Tray"}, {"quantity", "1.500"}, {"price", nullptr}}}},
           {"stock", {{{"location_id", "loc-1"}, {"quantity", "-3.000"}}}}},
          {{"id", "v2"},
           {"name", "Large"},
           {"price", 900},
           {"barcodes", Json::array()},
           {"pack_sizes", Json::array()},
           {"stock", {{{"location_id", "loc-2"}, {"quantity", "-0.2504"}}}}}}}};
    catalogue.products = Json::array({product});
    openDetail("p1");

    EXPECT_EQ(textOnTop(QStringLiteral("product-name")), QStringLiteral("Ibuprofen 200"));
    EXPECT_TRUE(shownOnTop(QStringLiteral("product-tags")));
    EXPECT_FALSE(shownOnTop(QStringLiteral("variant-v1-name"))) << "no name, no heading";
    EXPECT_EQ(textOnTop(QStringLiteral("variant-v2-name")), QStringLiteral("Large"));
    const struct {
        const char* row;
        std::optional<QString> shown;
    } rows[] = {
        {"variant-v1-price", QStringLiteral("\u20664.50\u2069")},
        {"variant-v1-sku", QStringLiteral("IBU")},
        {"variant-v1-barcodes", QStringLiteral("\u20665000001, 5000002\u2069")},
        {"variant-v1-pack-0", QStringLiteral("\u206648.00\u2069")},
        {"variant-v1-pack-1", l.packPricedFromUnits()},
        {"stock-v1-loc-1", QStringLiteral("\u2066-3\u2069")},
        {"stock-v1-loc-2", QStringLiteral("\u20660\u2069")},
        {"variant-v2-sku", std::nullopt},
        {"variant-v2-barcodes", l.none()},
        {"stock-v2-loc-1", QStringLiteral("\u20660\u2069")},
        {"stock-v2-loc-2", QStringLiteral("\u2066-0.25\u2069")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(value(QString::fromLatin1(row.row)), row.shown);
    }
    // Takes the first text directly inside the row as its label, so the order in which the row
    // adds its texts matters here. The row must exist, as it is used without a null check.
    const auto labelOf = [&](const char* row) {
        return onTop(QString::fromLatin1(row))
            ->findChildren<app::ThemedText*>(QString(), Qt::FindDirectChildrenOnly)
            .first()
            ->text();
    };
    // The server's pack name stands isolated, so in Arabic a Latin name pulls no figure in.
    EXPECT_EQ(labelOf("variant-v1-pack-0"),
              l.packLabel({.pack = u"\u2068Box\u2069", .units = u"12"}));
    EXPECT_EQ(labelOf("variant-v1-pack-1"),
              l.packLabel({.pack = u"\u2068Tray\u2069", .units = u"1.5"}));
    // Stock below zero stands in the error colour, even a fraction such as -0.25, while zero does
    // not.
    EXPECT_TRUE(inErrorColour(QStringLiteral("stock-v1-loc-1")));
    EXPECT_FALSE(inErrorColour(QStringLiteral("stock-v1-loc-2")));
    EXPECT_TRUE(inErrorColour(QStringLiteral("stock-v2-loc-2")));
}

TEST_F(ProductDetailTest, AProductWithoutVariantsOrLocationsShowsWhatItHas)
{
    // With no locations at all, p1 covers a product without variants, and p2 a variant that has
    // nowhere to list stock.
    catalogue.locations = Json::array();
    catalogue.products =
        Json::array({{{"id", "p1"}, {"name", "Home delivery"}, {"variants", Json::array()}},
                     product("p2", "Gauze")});
    openDetail("p1");
    EXPECT_EQ(textOnTop(QStringLiteral("product-name")), QStringLiteral("Home delivery"));
    // This product is neither marked inactive nor waiting for approval, so there is nothing to
    // tag.
    EXPECT_FALSE(shownOnTop(QStringLiteral("product-tags")));
    stack->pop();
    settle();
    openDetail("p2");
    EXPECT_EQ(textOnTop(QStringLiteral("variant-var-p2-no-locations")), l.noLocations());
}

// Every location is listed under each variant's stock: a list the reader stopped short of its
// end says so, never ends without a word.
TEST_F(ProductDetailTest, StockAtLocationsCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    catalogue.products = Json::array({product("p1", "Gauze")});
    const QString note = QStringLiteral("first-page-note");
    openDetail("p1");
    EXPECT_TRUE(shownOnTop(QStringLiteral("stock-var-p1-loc-2")));
    EXPECT_FALSE(textOnTop(note)) << "read to its end";
    // The open screen has its locations already; closing it makes the next one read them from the
    // handler set below.
    stack->pop();
    settle();

    // Every page answers one location and says a thousand follow: the reader stops at its limit.
    server.on("GET", QStringLiteral("locations"), [](const RecordedRequest& r) {
        // A request that names no page counts as the first.
        const int page = r.queryItem(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
        const Json row = {{"id", "s" + std::to_string(page)}, {"name", "Store"}};
        return FakeAnswer::json(200,
                                {{"data", Json::array({row})},
                                 {"meta", {{"current_page", page}, {"last_page", 1000}}}});
    });
    openDetail("p1");
    // Each page's row carries the page number, so this row shows that the reader went as far as
    // its limit, and the note then tells that more exist.
    EXPECT_TRUE(
        shownOnTop(QStringLiteral("stock-var-p1-s") + QString::number(app::ManagerApi::maxPages)));
    EXPECT_EQ(textOnTop(note), l.firstPageOnly(app::ManagerApi::maxPages));
}

TEST_F(ProductDetailTest, ReadsAgainWhenTheEditorClosesAndClosesWhenItSaysSo)
{
    catalogue.products = Json::array({product("p1", "Ibuprofen 200")});
    openDetail("p1");
    const qsizetype read = requestsTo(QStringLiteral("products/p1"));
    clickOnTop(QStringLiteral("product-edit"));
    auto* editor = qobject_cast<app::ProductEditScreen*>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->productId(), "p1");
    // Renamed while the editor is open, so the new name can reach the detail only by a fresh read
    // after the editor closes.
    catalogue.products[0]["name"] = "Ibuprofen 400";
    stack->pop();
    ASSERT_TRUE(waitFor([&] {
        return textOnTop(QStringLiteral("product-name")) == QStringLiteral("Ibuprofen 400");
    }));
    // The editor's own load, then the detail's read once it closed.
    EXPECT_EQ(requestsTo(QStringLiteral("products/p1")), read + 2);

    clickOnTop(QStringLiteral("product-edit"));
    // Closing with true, unlike the plain pop above, makes the detail close as well, which leaves
    // only the root on the stack.
    app::closeWithResult(top(), true);
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));

    // The refresh action reads both again.
    openDetail("p1");
    // Counted after the detail has loaded, so the one extra request belongs to the refresh.
    const qsizetype places = requestsTo(QStringLiteral("locations"));
    clickOnTop(QStringLiteral("product-refresh"));
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("locations")) == places + 1; }));
}

TEST_F(ProductDetailTest, AFailedReadShowsTheProblemPanel)
{
    server.fault(FakeAnswer::error(404, "not_found"), QStringLiteral("products/gone"), 1);
    // Pushed by hand because openDetail waits for the product's name, which a failed read never
    // brings.
    stack->push(new app::ProductDetailScreen(providers, "gone"));
    ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("manager-problem")); }));
}

} // namespace
} // namespace pos::test
