// The product editor as a manager meets it: from the products module to a product's detail, into
// the editor, a new name and a new variant with its barcode, and back to the detail that shows
// both.
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/shell/screen_table.h"
#include "pos_app/ui/themed_text.h"
#include "tests/pos_app/screens/back_office/products/product_edit_fixture.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Walks the real screens with clicks and typed text, adding nothing to the editor's own fixture.
// The variant is written straight from its dialog, while the new name waits for the save button,
// so the two writes are checked apart. The detail stays on the stack under the editor and is
// looked at again once the editor is popped, when it has to show both changes.
class ProductEditorEndToEndTest : public ProductEditTest {};

TEST_F(ProductEditorEndToEndTest, ARenamedProductAndItsNewVariantShowInTheDetail)
{
    catalogue.products = Json::array({product("p9", "Zinc cream", 320, "ZINC")});
    QWidget* root = openRoot();
    ASSERT_TRUE(app::push(
        root, app::makeScreen(app::moduleScreenKey(QStringLiteral("products")), providers)));
    ASSERT_TRUE(waitFor([&] { return onTop(QStringLiteral("product-row-p9")); }));
    QTest::mouseClick(onTop(QStringLiteral("product-row-p9")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("product-edit")); }));
    clickOnTop(QStringLiteral("product-edit"));
    ASSERT_TRUE(waitFor([&] { return field(QStringLiteral("product-name")); }));

    typeName(QStringLiteral("Zinc cream 50 g"));
    // The product has already been read on the way here, so the reload is recognised by a count
    // above this one and not by a fixed number.
    const qsizetype before = countOf("GET", QStringLiteral("products/p9"));
    clickOnTop(QStringLiteral("add-variant"));
    typeInto(QStringLiteral("form-name"), QStringLiteral("Tube 100 g"));
    typeInto(QStringLiteral("form-price"), QStringLiteral("5.40"));
    typeInto(QStringLiteral("form-barcode"), QStringLiteral("5000100"));
    press(QStringLiteral("form-save"));
    ASSERT_TRUE(waitFor([&] {
        return countOf("GET", QStringLiteral("products/p9")) > before &&
            onTop(QStringLiteral("variant-title-var-made-1"));
    }));
    // The dialog's write reloaded the editor, and the name typed before it, still unsaved, must
    // have come through.
    EXPECT_EQ(field(QStringLiteral("product-name"))->text(), QStringLiteral("Zinc cream 50 g"));
    clickOnTop(QStringLiteral("product-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.catSaved(); }));

    stack->pop();
    settle();
    ASSERT_TRUE(qobject_cast<app::ProductDetailScreen*>(top()));
    ASSERT_TRUE(waitFor([&] {
        return textOnTop(QStringLiteral("product-name")) == QStringLiteral("Zinc cream 50 g");
    }));
    EXPECT_TRUE(textOnTop(QStringLiteral("variant-var-made-1-name")).has_value());
    EXPECT_EQ(textOnTop(QStringLiteral("variant-var-made-1-name")), QStringLiteral("Tube 100 g"));
    EXPECT_TRUE(textOnTop(QStringLiteral("variant-var-made-1-barcodes-value"))
                    ->contains(QStringLiteral("5000100")));
    // The variant the product started with is still listed beside the new one.
    EXPECT_TRUE(onTop(QStringLiteral("variant-var-p9-price")));
}

} // namespace
} // namespace pos::test
