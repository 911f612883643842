// The variant picker against the fake server's catalogue on loopback: the first page of a
// search, "Show more" reading on, a pick, a failed search and a dismissal.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/kit/variant_picker.h"
#include "pos_app/ui/snack_bar.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/account_fixture.h"
#include "tests/support/fake_catalogue.h"
#include "tests/support/hang_limit.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace pos::test {
namespace {

// Drives the variant picker dialog through its widgets, with a fake server answering the product
// requests. The constructor signs a manager in, fills the catalogue and shows a bare screen; each
// test then starts pick(), which stays suspended while the test types, clicks and reads rows in
// the open dialog. Because the picker works asynchronously, the tests wait for a visible result
// after each step before checking anything that depends on it. A test ends by choosing a row or
// dismissing the dialog, then awaiting the task so that the outcome in picked is final.
class VariantPickerTest : public AccountScreenTest {
protected:
    VariantPickerTest()
    {
        backOffice.addManager("ann@corner.test", "secret-1");
        awaitTask(app::DeviceValueAccess::setValue(db(), std::string(app::DeviceKeys::serverUrl),
                                                   server.address().toString().toStdString()));
        // The credentials have to match the manager added above, and the sign-in is awaited so
        // that it has finished before a test opens the picker.
        awaitTask(providers.notifier(app::managerSessionProvider)
                      .signIn({"corner", std::nullopt, "ann@corner.test", "secret-1"}));
        // Thirty products: the first with two unnamed variants, the second with a named one.
        catalogue.products.push_back(
            product(0,
                    Json::array({variant("v-0a", nullptr, 150, "SKU-0A"),
                                 variant("v-0b", nullptr, 175, nullptr)})));
        catalogue.products.push_back(
            product(1, Json::array({variant("v-1", "100 ml", 99, nullptr)})));
        // One variant each for the other 28 products, so the catalogue holds 30 products but 2 + 1
        // + 28 = 31 variants; the row counts in the tests rest on this.
        for (int i = 2; i < 30; ++i)
            catalogue.products.push_back(product(
                i, Json::array({variant("v-" + std::to_string(i), nullptr, 100 + i, nullptr)})));
        screen = show(new QWidget);
    }
    static Json variant(std::string id, Json name, std::int64_t price, Json sku)
    {
        return {{"id", id}, {"name", name}, {"sku", sku}, {"price", price}};
    }
    static Json product(int index, Json variants)
    {
        // The index is padded to two digits so that a search for "Product 0" matches 00 to 09, ten
        // products, and not just the first.
        char name[32];
        std::snprintf(name, sizeof name, "Product %02d", index);
        return {{"id", "p-" + std::to_string(index)}, {"name", name}, {"variants", variants}};
    }
    // A guard, not a wait: a condition that never comes fails the test instead of hanging it.
    bool waitFor(const std::function<bool()>& condition)
    {
        QTimer guard;
        // Single shot matters: the timer turns inactive once it fires, which is what ends the loop
        // below. A repeating timer would stay active and the wait could hang.
        guard.setSingleShot(true);
        guard.start(std::chrono::milliseconds(hangLimitMs(20000)));
        processEventsUntil([&] { return condition() || !guard.isActive(); });
        // Asked again rather than assumed, so a timeout returns false. The condition therefore
        // runs many times and must have no side effects.
        return condition();
    }
    QCoro::Task<> pick()
    {
        // The result is written to a member only when the dialog is finished with, so the caller
        // must keep the task and await it before reading picked.
        picked = co_await app::pickVariant(screen, providers);
        done = true;
    }
    QDialog* dialog() const { return window.find<QDialog>(QString()); }
    QLineEdit* search() const { return window.find<QLineEdit>(QStringLiteral("pick-search")); }
    void submit(const QString& text)
    {
        search()->setText(text);
        QTest::keyClick(search(), Qt::Key_Return);
    }
    // The rows shown, by title.
    QStringList titles() const
    {
        QStringList shown;
        // The list is used without a null check, so call this only while the dialog is open.
        auto* list = window.find<app::RowList>(QStringLiteral("pick-results"));
        for (QWidget* row : list->items())
            shown << row->findChild<app::ThemedText*>(row->objectName() + QStringLiteral("-title"))
                         ->text();
        return shown;
    }
    QAbstractButton* more() const
    {
        return window.find<QAbstractButton>(QStringLiteral("load-more"));
    }

    FakeCatalogue catalogue{server, backOffice};
    QWidget* screen = nullptr;
    std::optional<app::PickedVariant> picked;
    bool done = false;
};

TEST_F(VariantPickerTest, AnEmptySearchListsTheFirstPageAndShowMoreReadsOn)
{
    // One name that reads left to right, as its product's does, each part in its own direction.
    const QString productOneMl = QChar(0x2066) + app::nameIsolated(QStringLiteral("Product 01")) +
        QStringLiteral(" · ") + app::nameIsolated(QStringLiteral("100 ml")) + QChar(0x2069);
    auto picking = pick();
    ASSERT_TRUE(waitFor([&] { return search() && search()->isVisible(); }));
    EXPECT_EQ(dialog()->focusWidget(), search());
    EXPECT_EQ(search()->placeholderText(), QStringLiteral("Search products"));
    EXPECT_EQ(dialog()->findChild<QWidget*>(QStringLiteral("pick-results"))->isVisible(), true);
    EXPECT_TRUE(titles().isEmpty()) << "nothing until the first search";

    submit(QStringLiteral("  "));
    // 26 rows are 25 products, as the first gives two rows; the page counts products, not
    // variants.
    ASSERT_TRUE(waitFor([&] { return titles().size() == 26; })) << titles().size();
    // Two unnamed variants of one product: two rows with its name alone.
    EXPECT_EQ(
        titles().mid(0, 3),
        (QStringList{QStringLiteral("Product 00"), QStringLiteral("Product 00"), productOneMl}));
    // A search of blanks alone sends no search parameter at all, rather than an empty one.
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("products")).back().queryItem(QStringLiteral("search")),
        std::nullopt);
    ASSERT_TRUE(more() && more()->isVisible());

    more()->click();
    // The five products left add a row each to the 26 already there: 31 shows that the second page
    // is appended and does not replace the first.
    ASSERT_TRUE(waitFor([&] { return titles().size() == 31; })) << titles().size();
    EXPECT_EQ(titles().back(), QStringLiteral("Product 29"));
    EXPECT_FALSE(more()->isVisibleTo(dialog())) << "the last page";
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("products")).back().queryItem(QStringLiteral("page")),
        QStringLiteral("2"));

    window.find<QAbstractButton>(QStringLiteral("pick-v-1"))->click();
    awaitTask(std::move(picking));
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->variantId, "v-1");
    EXPECT_EQ(picked->label, productOneMl);
    EXPECT_EQ(picked->price, 99);
}

TEST_F(VariantPickerTest, ASearchNarrowsAFailedOneKeepsTheRowsAndEscapeDismisses)
{
    auto picking = pick();
    ASSERT_TRUE(waitFor([&] { return search() != nullptr; }));
    submit(QStringLiteral(" Product 0 "));
    // Ten products match, and Product 00 counts twice, which makes 11 rows.
    ASSERT_TRUE(waitFor([&] { return titles().size() == 11; })) << titles().size();
    EXPECT_EQ(
        server.requestsTo(QStringLiteral("products")).back().queryItem(QStringLiteral("search")),
        QStringLiteral("Product 0"));
    EXPECT_FALSE(more()->isVisibleTo(dialog()));
    EXPECT_EQ(window.find<app::ThemedText>(QStringLiteral("pick-v-0a-subtitle"))->text(),
              QStringLiteral("SKU-0A"));

    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("products"));
    submit(QStringLiteral("Product 1"));
    // The message is the sign that the failed answer has arrived; checking the rows sooner would
    // pass even if the failure cleared them later.
    ASSERT_TRUE(waitFor([&] { return !app::SnackBar::of(screen)->message().isEmpty(); }));
    EXPECT_EQ(titles().size(), 11) << "the rows stay";
    EXPECT_TRUE(dialog()->isVisible());

    // The fault has to go before the next search, which must succeed with no matches to bring up
    // the empty text.
    server.clearFaults();
    submit(QStringLiteral("no such product"));
    ASSERT_TRUE(
        waitFor([&] { return window.text(QStringLiteral("pick-results-empty")).has_value(); }));
    EXPECT_EQ(window.text(QStringLiteral("pick-results-empty")),
              QStringLiteral("No product matches."));

    QTest::keyClick(search(), Qt::Key_Escape);
    // Dismissal also completes the task, with no variant in the result.
    awaitTask(std::move(picking));
    EXPECT_FALSE(picked);
}

} // namespace
} // namespace pos::test
