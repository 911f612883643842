// The products list against the fake catalogue: a find that opens a known barcode or searches,
// the unmatched-code card, the pages read, and a list that reads again where the person left it
// when a page it opened closes.
#include "pos_app/screens/back_office/kit/paged_list.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/screens/back_office/products/products_screen.h"
#include "pos_app/ui/progress_spinner.h"
#include "tests/pos_app/screens/back_office/list_place.h"
#include "tests/pos_app/screens/back_office/products/products_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

namespace pos::test {
namespace {

class ProductsScreenTest : public ProductsTest {
protected:
    void openList()
    {
        open(new app::ProductsScreen(providers));
        ASSERT_TRUE(waitFor([&] { return !loading(); }));
    }
    bool loading() const { return spinning(); }
    bool spinning() const
    {
        const auto spinners = top()->findChildren<app::ProgressSpinner*>();
        return std::ranges::any_of(spinners, [&](QWidget* s) { return s->isVisibleTo(top()); });
    }
    QStringList rowTitles() const
    {
        QStringList titles;
        for (auto* text : top()->findChildren<app::ThemedText*>())
            if (text->objectName().startsWith(QStringLiteral("product-row-")) &&
                text->objectName().endsWith(QStringLiteral("-title")))
                titles << text->text();
        return titles;
    }
    bool cardShown() const { return shownOnTop(QStringLiteral("products-unknown")); }
    void find(const QString& text)
    {
        enter(QStringLiteral("scan-field"), text);
        waitFor([&] { return !spinning() && lookups() > lookupsBefore; });
        lookupsBefore = lookups();
        settle();
    }
    qsizetype lookupsBefore = 0;

    // The shown one of the widgets of that name: a list read again leaves its old rows for a
    // moment, hidden, until they are deleted.
    template <class W = QWidget>
    W* shownNamed(const QString& name) const
    {
        for (auto* widget : top()->findChildren<W*>(name))
            if (widget->isVisibleTo(top()))
                return widget;
        return nullptr;
    }
    app::RowList* rows() const { return shownNamed<app::RowList>(QStringLiteral("products-list")); }
    // 225 products, nine pages of 25, read on with "Show more" until 200 rows are shown.
    void twoHundredRowsShown()
    {
        for (int i = 0; i < 225; ++i)
            catalogue.products.push_back(
                product("p" + std::to_string(i), "Item " + std::to_string(i)));
        openList();
        while (rows()->rowCount() < 200 && !HasFatalFailure())
            readOn();
        ASSERT_EQ(rows()->rowCount(), 200u);
    }
    // "Show more" pressed once, and the rows of its page made.
    void readOn()
    {
        const std::size_t before = rows()->rowCount();
        clickOnTop(QStringLiteral("load-more"));
        ASSERT_TRUE(waitFor([&] { return rows()->rowCount() > before && !rows()->filling(); }));
    }
    QWidget* scrolledTo(const QString& row)
    {
        return scrolledInSight(*rows(), [&] { return shownNamed(row); });
    }
};

TEST_F(ProductsScreenTest, AFindOpensAKnownCodeOrSearchesAndOffersOnlyASingleWordToAdd)
{
    catalogue.products = Json::array({product("p1", "Ibuprofen 200", 450, "IBU", "5000001"),
                                      product("p2", "Paracetamol 500", 300)});
    openList();
    EXPECT_EQ(rowTitles(), QStringList({"Ibuprofen 200", "Paracetamol 500"}));
    EXPECT_TRUE(field(QStringLiteral("scan-field"))->hasFocus());

    // A known barcode opens its product and asks for no list.
    const qsizetype listed = requestsTo(QStringLiteral("products"));
    find(QStringLiteral("5000001"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<app::ProductDetailScreen*>(top()); }));
    EXPECT_EQ(requestsTo(QStringLiteral("products")), listed);
    stack->pop();
    settle();

    // Two words on a 404 become the search; nothing matches, and a name gets no card.
    find(QStringLiteral("cough syrup"));
    ASSERT_TRUE(waitFor([&] { return textOnTop(QStringLiteral("products-empty")).has_value(); }));
    EXPECT_EQ(textOnTop(QStringLiteral("products-empty")), l.productsNoMatch());
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("products")).back().queryItem(QStringLiteral("search")),
        QStringLiteral("cough syrup"));
    EXPECT_EQ(onTop<QAbstractButton>(QStringLiteral("products-clear"))->text(),
              l.productSearchClear(QStringLiteral("cough syrup")));

    // One word that matches nothing is offered as a new product's barcode.
    find(QStringLiteral("7701234"));
    ASSERT_TRUE(waitFor([&] { return cardShown(); }));
    clickOnTop(QStringLiteral("products-unknown-add"));
    auto* form = qobject_cast<app::AddProductScreen*>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(field(QStringLiteral("product-barcode"))->text(), QStringLiteral("7701234"));
    EXPECT_TRUE(waitFor([&] { return lookups() == lookupsBefore + 1; })) << "checked at once";

    // Back on the list, the card is gone and the search read again.
    const qsizetype before = requestsTo(QStringLiteral("products"));
    stack->pop();
    settle();
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("products")) == before + 1; }));
    EXPECT_FALSE(cardShown());

    // "Show all" brings back the unfiltered first page.
    clickOnTop(QStringLiteral("products-clear"));
    ASSERT_TRUE(waitFor([&] { return rowTitles().size() == 2; }));
    EXPECT_FALSE(shownOnTop(QStringLiteral("products-clear")));
}

TEST_F(ProductsScreenTest, ShowMoreReadsOnePageAtATime)
{
    for (int i = 1; i <= 30; ++i)
        catalogue.products.push_back(product("p" + std::to_string(i), "Item " + std::to_string(i)));
    openList();
    EXPECT_EQ(rowTitles().size(), 25);

    Json secondPage = Json::array();
    for (int i = 26; i <= 30; ++i)
        secondPage.push_back(catalogue.products[i - 1]);
    server.fault(FakeAnswer::json(
                     200, {{"data", secondPage}, {"meta", {{"current_page", 2}, {"last_page", 2}}}})
                     .held(),
                 QStringLiteral("products"), 1);
    auto* more = onTop<QPushButton>(QStringLiteral("load-more"));
    ASSERT_TRUE(more && more->isVisibleTo(top()));
    const QPointer<QWidget> firstRow = onTop<QWidget>(QStringLiteral("product-row-p1"));
    ASSERT_TRUE(firstRow);
    more->click();
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("products")) == 2; }));
    more->click(); // while the first is held
    EXPECT_FALSE(more->isEnabled()) << "held while a page is read";
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return rowTitles().size() == 30; }));
    EXPECT_EQ(requestsTo(QStringLiteral("products")), 2);
    EXPECT_FALSE(spinning());
    EXPECT_FALSE(more->isVisibleTo(top()));
    EXPECT_TRUE(firstRow) << "the next page is added under the rows, which stay";
}

// Mended: the list hid "Show more" while it read the page, so a list scrolled to its end grew
// shorter and its view moved up by the footer's height.
TEST_F(ProductsScreenTest, ShowMoreAtTwoHundredRowsKeepsTheViewAndTheFocusedRow)
{
    twoHundredRowsShown();
    ASSERT_TRUE(scrolledTo(QStringLiteral("product-row-p199")));
    const auto place = rowAtTopOfView(*rows());
    ASSERT_NE(place.first, QStringLiteral("product-row-p0")) << "scrolled down the first pages";
    const QPointer<QWidget> topRow = shownNamed(place.first);
    const QPointer<QWidget> focused = shownNamed(QStringLiteral("product-row-p197"));
    focused->setFocus();

    readOn();
    QCoreApplication::processEvents();
    EXPECT_EQ(rowAtTopOfView(*rows()), place) << "the view stays where it was";
    EXPECT_TRUE(topRow) << "the rows shown are kept, not drawn again";
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->hasFocus());
    ASSERT_TRUE(scrolledTo(QStringLiteral("product-row-p224")));
    EXPECT_EQ(rows()->items().back()->objectName(), QStringLiteral("product-row-p224"))
        << "the next page stands under the others";
    EXPECT_FALSE(shownOnTop(QStringLiteral("load-more")));
}

// Mended: the way back from a product read the first page alone, into an emptied list, so the
// person who had read on found the view and the focus back at the top.
TEST_F(ProductsScreenTest, BackFromAProductTheListReadsAsFarAndKeepsTheViewAndTheFocusedRow)
{
    twoHundredRowsShown();
    readOn();
    QWidget* row = scrolledTo(QStringLiteral("product-row-p215"));
    ASSERT_TRUE(row);
    row->setFocus();
    const auto place = rowAtTopOfView(*rows());
    const QPointer<QWidget> topRow = shownNamed(place.first);
    const qsizetype reads = requestsTo(QStringLiteral("products"));

    QTest::keyClick(row, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return qobject_cast<app::ProductDetailScreen*>(top()); }));
    stack->pop();
    // Built anew, with nothing left to read or make.
    ASSERT_TRUE(waitFor([&] {
        const auto* more = shownNamed<QPushButton>(QStringLiteral("load-more"));
        return !topRow && rows() && !rows()->filling() && !spinning() &&
            (!more || more->isEnabled());
    }));
    EXPECT_EQ(requestsTo(QStringLiteral("products")), reads + 9) << "every page read again";
    const auto* list = shownNamed<app::PagedList>(QStringLiteral("products-list-pages"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->pagesShown(), 9);
    EXPECT_EQ(rowAtTopOfView(*rows()), place);
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName().toStdString(), "product-row-p215");
}

TEST_F(ProductsScreenTest, TheLastPageLeavesAnEmptyFooter)
{
    for (int i = 1; i <= 30; ++i)
        catalogue.products.push_back(product("p" + std::to_string(i), "Item " + std::to_string(i)));
    openList();
    clickOnTop(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return rowTitles().size() == 30; }));
    EXPECT_FALSE(shownOnTop(QStringLiteral("load-more")));
    EXPECT_FALSE(shownOnTop(QStringLiteral("products-footer-error")));
    EXPECT_FALSE(spinning());
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("products")).back().queryItem(QStringLiteral("page")),
        QStringLiteral("2"));
}

TEST_F(ProductsScreenTest, ASearchDuringASlowFirstPageShowsOnlyItsOwnRows)
{
    catalogue.products =
        Json::array({product("p1", "Ibuprofen 200"), product("p2", "Paracetamol 500")});
    server.fault(FakeAnswer::json(200, {{"data", {product("old", "Stale row")}}}).held(),
                 QStringLiteral("products"), 1);
    open(new app::ProductsScreen(providers));
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("products")) == 1; }));
    enter(QStringLiteral("scan-field"), QStringLiteral("ibu"));
    ASSERT_TRUE(waitFor([&] { return rowTitles() == QStringList({"Ibuprofen 200"}); }));
    server.releaseHeld();
    settle();
    EXPECT_EQ(rowTitles(), QStringList({"Ibuprofen 200"}));
    EXPECT_FALSE(spinning());
    EXPECT_FALSE(cardShown());
}

TEST_F(ProductsScreenTest, AFailedFirstPageShowsTheProblemPanelWhoseRetryReadsAgain)
{
    catalogue.products = Json::array({product("p1", "Ibuprofen 200")});
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("products"), 1);
    openList();
    ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("manager-problem-retry")); }));
    EXPECT_FALSE(cardShown());
    clickOnTop(QStringLiteral("manager-problem-retry"));
    ASSERT_TRUE(waitFor([&] { return rowTitles() == QStringList({"Ibuprofen 200"}); }));
}

TEST_F(ProductsScreenTest, AProductAddedFromTheCardIsListedWithoutTheCard)
{
    openList();
    EXPECT_EQ(textOnTop(QStringLiteral("products-empty")), l.productsEmpty());
    find(QStringLiteral("7701234"));
    ASSERT_TRUE(waitFor([&] { return cardShown(); }));
    clickOnTop(QStringLiteral("products-unknown-add"));
    ASSERT_TRUE(waitFor([&] { return !checking(); }));
    enter(QStringLiteral("product-name"), QStringLiteral("Zinc cream"));
    enter(QStringLiteral("product-price"), QStringLiteral("3.20"));
    clickOnTop(QStringLiteral("product-save"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<app::ProductDetailScreen*>(top()); }));
    EXPECT_EQ(stack->depth(), 2);
    stack->pop();
    settle();
    ASSERT_TRUE(waitFor([&] { return rowTitles() == QStringList({"Zinc cream"}); }));
    EXPECT_FALSE(cardShown());
}

} // namespace
} // namespace pos::test
