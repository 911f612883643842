// The products waiting for approval against the fake business server on loopback: the rows,
// the pages past the first hundred, and the editor opened from a row.
#include "pos_app/screens/back_office/products/pending_products_screen.h"
#include "pos_app/shell/screen_table.h"
#include "tests/pos_app/screens/back_office/products/product_edit_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

class PendingProductsTest : public ProductEditTest {
protected:
    static Json pending(int number)
    {
        Json row = product("pp" + std::to_string(number), "Added " + std::to_string(number));
        row["approval_status"] = "pending";
        row["submitted_by"] = {{"id", "user-9"}, {"name", "Lena Ortiz"}};
        return row;
    }
    void openList()
    {
        QWidget* root = openRoot();
        ASSERT_TRUE(app::push(
            root, app::makeScreen(app::moduleScreenKey(QStringLiteral("pending")), providers)));
        ASSERT_TRUE(waitFor([&] { return onTop(QStringLiteral("pending-list")); }));
        settle();
    }
    int rowsShown() const
    {
        static const QRegularExpression rowName(QStringLiteral("^pending-pp\\d+$"));
        return static_cast<int>(top()->findChildren<QWidget*>(rowName).size());
    }
    QList<RecordedRequest> listReads() const
    {
        return server.requestsTo(QStringLiteral("products"));
    }
};

TEST_F(PendingProductsTest, OnlyPendingProductsAreListedWithWhoAddedThem)
{
    catalogue.products = Json::array({pending(1), edited(), product("done", "Approved one")});
    catalogue.products[1]["submitted_by"] = nullptr;
    openList();
    EXPECT_TRUE(onTop(QStringLiteral("pending-pp1")));
    EXPECT_TRUE(onTop(QStringLiteral("pending-p1")));
    EXPECT_FALSE(onTop(QStringLiteral("pending-done")));
    const RecordedRequest read = listReads().first();
    EXPECT_EQ(read.queryItem(QStringLiteral("approval")), QStringLiteral("pending"));
    EXPECT_EQ(read.queryItem(QStringLiteral("per_page")), QStringLiteral("100"));
    EXPECT_EQ(textOnTop(QStringLiteral("pending-pp1-subtitle")), QStringLiteral("Lena Ortiz"));
    EXPECT_EQ(textOnTop(QStringLiteral("pending-p1-subtitle")), std::nullopt);
}

TEST_F(PendingProductsTest, NoneWaitingSaysSo)
{
    catalogue.products = Json::array({product("done", "Approved one")});
    openList();
    EXPECT_EQ(textOnTop(QStringLiteral("pending-list-empty")), l.catNoPending());
}

// A row whose id is no text could be neither named nor opened: the list fails to load, as the
// other lists do, rather than offering it.
TEST_F(PendingProductsTest, ARowWithoutATextIdFailsTheLoadIntoTheProblemPanel)
{
    const struct {
        const char* name;
        std::optional<Json> id; // none: no "id" at all
    } cases[] = {{"no id", std::nullopt}, {"a number", Json(7)}, {"null", Json()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json odd = pending(2);
        odd.erase("id");
        if (c.id)
            odd["id"] = *c.id;
        catalogue.products = Json::array({pending(1), odd});
        QWidget* root = openRoot();
        ASSERT_TRUE(app::push(
            root, app::makeScreen(app::moduleScreenKey(QStringLiteral("pending")), providers)));
        ASSERT_TRUE(waitFor([&] { return !loaderShows(app::ManagerLoaderBase::Shown::loading); }));
        EXPECT_TRUE(loaderShows(app::ManagerLoaderBase::Shown::problem));
        EXPECT_FALSE(onTop(QStringLiteral("pending-list")));
    }
}

// A later page is read as warily as the first: a row there without a text id is no row to open,
// so that page fails as a failed read does, told in the snack bar, and the list keeps its rows.
TEST_F(PendingProductsTest, ALaterPageWithARowWithoutATextIdFailsThatPageAlone)
{
    catalogue.products = Json::array();
    for (int number = 1; number <= 130; ++number)
        catalogue.products.push_back(pending(number));
    catalogue.products[119]["id"] = 120;
    openList();
    ASSERT_EQ(rowsShown(), 100);
    clickOnTop(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty() || rowsShown() != 100; }));
    EXPECT_EQ(rowsShown(), 100);
    EXPECT_FALSE(snack().isEmpty());
    EXPECT_TRUE(shownOnTop(QStringLiteral("load-more")));
}

// A hundred rows are a page, not all there is: "Show more" reads on, and a list read again
// after the editor closes starts at the first page.
TEST_F(PendingProductsTest, MoreThanAHundredReadOnAndAReloadReadsAsFarAgainFromTheFirstPage)
{
    catalogue.products = Json::array();
    for (int number = 1; number <= 130; ++number)
        catalogue.products.push_back(pending(number));
    openList();
    EXPECT_EQ(rowsShown(), 100);
    clickOnTop(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return rowsShown() == 130; }));
    EXPECT_FALSE(shownOnTop(QStringLiteral("load-more")));
    EXPECT_EQ(listReads().last().queryItem(QStringLiteral("page")), QStringLiteral("2"));

    clickOnTop(QStringLiteral("pending-pp120"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<app::ProductEditScreen*>(top()); }));
    const qsizetype before = listReads().size();
    stack->pop();
    settle();
    // Back from the editor the person finds the rows they had read on to, read afresh.
    ASSERT_TRUE(waitFor([&] { return listReads().size() == before + 2 && rowsShown() == 130; }));
    EXPECT_NE(listReads()[before].queryItem(QStringLiteral("page")), QStringLiteral("2"));
    EXPECT_EQ(listReads().last().queryItem(QStringLiteral("page")), QStringLiteral("2"));
}

TEST_F(PendingProductsTest, AProductApprovedInTheEditorIsGoneFromTheListOnReturn)
{
    catalogue.products = Json::array({pending(1), edited()});
    openList();
    clickOnTop(QStringLiteral("pending-p1"));
    ASSERT_TRUE(waitFor([&] { return loaderShows(app::ManagerLoaderBase::Shown::content); }));
    const qsizetype before = loads();
    clickOnTop(QStringLiteral("product-approve"));
    ASSERT_TRUE(reloaded(before));
    stack->pop();
    settle();
    ASSERT_TRUE(waitFor([&] {
        return !onTop(QStringLiteral("pending-p1")) && onTop(QStringLiteral("pending-pp1"));
    }));
}

} // namespace
} // namespace pos::test
