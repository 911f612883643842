// The products module as a person meets it: opened by its module key, a scanned word that no
// product has, the product added with it, its detail, and the list that shows it on return.
#include "pos_app/screens/back_office/kit/navigation.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/shell/screen_table.h"
#include "tests/pos_app/screens/back_office/products/products_fixture.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Follows one scanned word through the module: the list does not know it, the form for a new
// product opens with it as the barcode, and saving leads to the new product's detail. Each step
// waits for a control of the next page before acting on it. The last checks are made on the list
// after going back and on the server's own data.
class ProductsEndToEndTest : public ProductsTest {};

TEST_F(ProductsEndToEndTest, AnUnknownScanBecomesAProductThatTheListShows)
{
    catalogue.products = Json::array({product("p1", "Ibuprofen 200", 450, "IBU", "5000001")});
    auto* root = new QWidget;
    open(root);
    ASSERT_TRUE(app::push(
        root, app::makeScreen(app::moduleScreenKey(QStringLiteral("products")), providers)));
    ASSERT_TRUE(waitFor([&] { return onTop(QStringLiteral("product-row-p1")); }));

    enter(QStringLiteral("scan-field"), QStringLiteral("ZINC-01"));
    ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("products-unknown")); }));
    clickOnTop(QStringLiteral("products-unknown-add"));
    ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("product-barcode")); }));
    EXPECT_EQ(field(QStringLiteral("product-barcode"))->text(), QStringLiteral("ZINC-01"));
    ASSERT_TRUE(waitFor([&] { return !checking(); }));
    enter(QStringLiteral("product-name"), QStringLiteral("Zinc cream"));
    enter(QStringLiteral("product-price"), QStringLiteral("3.20"));
    clickOnTop(QStringLiteral("product-save"));
    // The form has a control with this same key, so the type of the top page is checked as well.
    ASSERT_TRUE(waitFor([&] {
        return qobject_cast<app::ProductDetailScreen*>(top()) &&
            shownOnTop(QStringLiteral("product-name"));
    }));
    EXPECT_EQ(textOnTop(QStringLiteral("product-name")), QStringLiteral("Zinc cream"));
    // Root, list and detail: the form is no longer on the stack, so a single pop leads back to the
    // list.
    EXPECT_EQ(stack->depth(), 3);

    stack->pop();
    settle();
    ASSERT_TRUE(waitFor([&] { return onTop(QStringLiteral("product-row-prod-new-1")); }));
    EXPECT_FALSE(shownOnTop(QStringLiteral("products-unknown")));
    EXPECT_EQ(catalogue.products.back()["variants"][0]["barcodes"][0]["code"], "ZINC-01");
}

} // namespace
} // namespace pos::test
