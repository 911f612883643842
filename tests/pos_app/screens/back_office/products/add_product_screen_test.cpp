// The add-product form against the fake catalogue: the barcode check and its card, the checks
// that overlap, the price read, the body sent, the server's refusals and the page that follows.
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/back_office/products/add_product_screen.h"
#include "pos_app/screens/back_office/products/product_detail_screen.h"
#include "pos_app/ui/progress_spinner.h"
#include "tests/pos_app/screens/back_office/cut_short_note.h"
#include "tests/pos_app/screens/back_office/products/products_fixture.h"
#include "tests/support/endless_pages.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Drives the add-product form through its widgets and checks both what it shows and which requests
// reach the fake server. The constructor seeds one product, one tax and one category; a test then
// opens the form over a blank root, types into named fields, presses Save and compares the errors,
// the barcode card or the recorded POST. Answers arrive asynchronously, so steps are separated by
// waits rather than read at once. A fault must be set before the action whose request it answers,
// and a held answer stays back until the test releases it.
class AddProductTest : public ProductsTest {
protected:
    AddProductTest()
    {
        // The barcode 5000001 and the SKU IBU are the taken values of the tests below; changing
        // them here turns those refusals into successful saves.
        catalogue.products = Json::array({product("p1", "Ibuprofen 200", 450, "IBU", "5000001")});
        catalogue.taxes = {{{"id", "tax-1"}, {"name", "VAT"}, {"rate", "16"}}};
        catalogue.categories = {{{"id", "cat-1"}, {"name", "Pain relief"}}};
        open(new QWidget);
    }
    app::AddProductScreen* openForm(std::optional<QString> barcode = std::nullopt)
    {
        auto* form = new app::AddProductScreen(providers, std::move(barcode));
        stack->push(form);
        settle();
        // The box is filled once it counts two: the one seeded tax and the entry before it, which
        // is why tests choose tax-1 by index 1. Another tax in the seed would keep this wait from
        // being met.
        waitFor([&] { return onTop<QComboBox>(QStringLiteral("product-tax"))->count() == 2; });
        // A form opened with a barcode checks it straight away; waiting here lets callers read the
        // card and the Save button as soon as they have the form.
        waitFor([&] { return !checking(); });
        return form;
    }
    bool cardShown() const { return shownOnTop(QStringLiteral("barcode-taken")); }
    bool canSave() const { return enabledOnTop(QStringLiteral("product-save")); }
    std::optional<QString> errorUnder(const char* field) const
    {
        return textOnTop(QStringLiteral("product-%1-error").arg(QString::fromLatin1(field)));
    }
    // Selecting everything first makes the keys replace the old text, so a field can be typed
    // again within one test. An empty text sends no keys and would leave the old value standing.
    void type(const char* name, const QString& text) const
    {
        QLineEdit* edit = field(QStringLiteral("product-%1").arg(QString::fromLatin1(name)));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void fill(const QString& name, const QString& price)
    {
        type("name", name);
        type("price", price);
    }
    // Saves and waits until the form is done with it: refused, blocked or replaced.
    void save()
    {
        clickOnTop(QStringLiteral("product-save"));
        // The card needs its own clause because Save stays disabled while it shows. After any
        // other refusal the sign is Save being enabled again with no check out, and after a
        // success another screen is on top.
        waitFor([&] {
            return !qobject_cast<app::AddProductScreen*>(top()) ||
                (!checking() && (canSave() || cardShown()));
        });
        settle();
    }
    // Counts only creates, since reads of the same path are recorded too. Comparing it with zero
    // or an earlier count shows whether a save got as far as the server.
    qsizetype posts() const
    {
        qsizetype count = 0;
        for (const RecordedRequest& request : server.requestsTo(QStringLiteral("products")))
            count += request.method == "POST";
        return count;
    }
};

TEST_F(AddProductTest, ATaxOrCategoryListCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    openForm();
    for (const char* box : {"product-tax", "product-category"})
        EXPECT_EQ(noteBeside(onTop<QComboBox>(QString::fromLatin1(box))), QString())
            << box << " read to its end";

    // One row a page, with the page number in its id, lets the test tell from a single id how far
    // the reader went.
    for (const char* path : {"taxes", "categories"})
        serveEndlessPages(server, QString::fromLatin1(path), [](int page) -> Json {
            return {{"id", "e-" + std::to_string(page)}, {"name", "Entry"}, {"rate", "5"}};
        });
    // The first form has already read the short lists, so it is dropped and a new one reads the
    // endless ones.
    while (stack->depth() > 1)
        stack->pop();
    settle();
    // Pushed by hand because openForm waits for a tax box of exactly two entries, which these
    // lists do not give.
    stack->push(new app::AddProductScreen(providers, std::nullopt));
    const QString last = QStringLiteral("e-") + QString::number(app::ManagerApi::maxPages);
    // findData gives -1 for a missing id, and asking for more than 0 also rules out the entry at
    // the top that is no row from the server.
    ASSERT_TRUE(waitFor(
        [&] { return onTop<QComboBox>(QStringLiteral("product-category"))->findData(last) > 0; }));
    for (const char* box : {"product-tax", "product-category"}) {
        auto* chooser = onTop<QComboBox>(QString::fromLatin1(box));
        EXPECT_GT(chooser->findData(last), 0) << box << ": the last row read is offered";
        EXPECT_EQ(noteBeside(chooser), l.firstPageOnly(app::ManagerApi::maxPages)) << box;
    }
}

TEST_F(AddProductTest, OpenedWithATakenCodeShowsTheCardUntilTheCodeChanges)
{
    openForm(QStringLiteral("5000001"));
    EXPECT_EQ(field(QStringLiteral("product-barcode"))->text(), QStringLiteral("5000001"));
    ASSERT_TRUE(cardShown());
    EXPECT_TRUE(field(QStringLiteral("product-name"))->hasFocus());
    EXPECT_FALSE(field(QStringLiteral("scan-field"))->hasFocus());
    EXPECT_FALSE(canSave());

    // The code becomes 50000012, which is no longer the one the card speaks of, so the card goes
    // and Save comes back before anything is known of the new code.
    QTest::keyClick(field(QStringLiteral("product-barcode")), Qt::Key_2);
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(canSave());
    EXPECT_EQ(lookups(), 1) << "typing checks nothing";

    // "Open it" shows the product holding the code over the form.
    QTest::keyClick(field(QStringLiteral("product-barcode")), Qt::Key_Backspace);
    // Backspace has restored 5000001, but only Return starts a check, so the card comes back
    // through a second lookup.
    QTest::keyClick(field(QStringLiteral("product-barcode")), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return cardShown(); }));
    clickOnTop(QStringLiteral("barcode-taken-open"));
    EXPECT_TRUE(qobject_cast<app::ProductDetailScreen*>(top()));
}

TEST_F(AddProductTest, SaveChecksATypedCodeAndSendsNothingWhenItIsTaken)
{
    openForm();
    fill(QStringLiteral("Ibuprofen copy"), QStringLiteral("4.50"));
    // The spaces around the code must not hide the match with 5000001. Name and price are valid,
    // so the barcode alone stops this save.
    type("barcode", QStringLiteral(" 5000001 "));
    save();
    EXPECT_TRUE(cardShown());
    EXPECT_EQ(posts(), 0);
}

TEST_F(AddProductTest, APriceMustReadAsAnAmountWithTheCurrencysDecimals)
{
    // Prices are sent as whole hundredths, so "50" and "50.00" both become 5000. Zero is a valid
    // price; a negative one, a third decimal or letters leave `sent` empty, which means an error
    // and no request.
    const struct {
        const char* price;
        std::optional<int> sent;
    } cases[] = {{"50", 5000},         {"50.00", 5000},         {"0", 0},
                 {"-5", std::nullopt}, {"1.234", std::nullopt}, {"abc", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        openForm();
        fill(QStringLiteral("Zinc cream"), QString::fromLatin1(c.price));
        // Requests add up over the cases, so each is measured against the count just before its
        // own save.
        const qsizetype before = posts();
        save();
        EXPECT_EQ(errorUnder("price"), c.sent ? std::nullopt : std::optional(l.amountInvalid()));
        // An assertion that stops the test, because back() below would otherwise read the request
        // of an earlier case.
        ASSERT_EQ(posts(), before + (c.sent ? 1 : 0));
        if (c.sent)
            EXPECT_EQ(server.requestsTo(QStringLiteral("products"))
                          .back()
                          .jsonBody()["variants"][0]["price"],
                      *c.sent);
        // A refused price leaves the form on top and an accepted one the product's page; popping
        // to the root gives the next case the same start.
        while (stack->depth() > 1)
            stack->pop();
        settle();
    }
}

TEST_F(AddProductTest, SendsTheFormAndShowsTheNewProductInItsPlace)
{
    openForm();
    // The same depth after the save shows that the product's page replaced the form instead of
    // being pushed over it, so going back does not lead to a filled form.
    const int depth = stack->depth();
    fill(QStringLiteral("  Zinc cream "), QStringLiteral("3.20"));
    type("sku", QStringLiteral("   "));
    onTop<QComboBox>(QStringLiteral("product-tax"))->setCurrentIndex(1);
    // One click turns the setting off, which the body below shows as false.
    clickOnTop(QStringLiteral("product-tax-inclusive"));
    save();
    ASSERT_TRUE(waitFor([&] { return qobject_cast<app::ProductDetailScreen*>(top()); }));
    EXPECT_EQ(stack->depth(), depth);
    EXPECT_EQ(snack(), l.productAdded(app::nameIsolated(QStringLiteral("Zinc cream"))));
    EXPECT_EQ(lookups(), 0) << "no barcode, no check";
    const RecordedRequest sent = server.requestsTo(QStringLiteral("products")).back();
    // Comparing the bytes fixes the order of the keys as well as their values. The name is
    // trimmed, 3.20 becomes 320, and the blank SKU and empty barcode are left out, while the
    // category not chosen is sent as null.
    EXPECT_EQ(sent.body,
              QByteArray(R"({"name":"Zinc cream","tax_id":"tax-1","tax_inclusive":false,)"
                         R"("category_id":null,"variants":[{"price":320}]})"));
}

TEST_F(AddProductTest, TheServersRefusalsLandUnderTheirFields)
{
    // `field` is the path the server complains of and `under` the form field that must show it.
    // The unit has no field here, so its refusal goes to the general error instead.
    const struct {
        const char* field;
        const char* under;
        bool general;
    } cases[] = {{"variants.0.barcodes.0", "barcode", false},
                 {"variants.0.sku", "sku", false},
                 {"variants.0.unit", nullptr, true}};
    openForm();
    fill(QStringLiteral("Zinc cream"), QStringLiteral("3.20"));
    // The form stays open through all cases, so each pass also shows that the error of the one
    // before was cleared: the SKU's is gone when the unit is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        server.fault(fieldError(c.field, "Refused."), QStringLiteral("products"), 1);
        save();
        // Each field is checked, not just the expected one, so an error shown in two places fails.
        // `under` is tested for null before it is compared as a string.
        for (const char* name : {"name", "price", "sku", "barcode"})
            EXPECT_EQ(errorUnder(name).has_value(), c.under && std::string(name) == c.under)
                << name;
        EXPECT_EQ(textOnTop(QStringLiteral("product-error")).has_value(), c.general);
    }
    EXPECT_EQ(errorUnder("sku"), std::nullopt);
    // The server says "Taken." but the form must show its own translated text for a refused SKU.
    server.fault(fieldError("variants.0.sku", "Taken."), QStringLiteral("products"), 1);
    save();
    EXPECT_EQ(errorUnder("sku"), l.skuTaken());

    // The fake catalogue refuses a SKU that another product has.
    type("sku", QStringLiteral("IBU"));
    save();
    EXPECT_EQ(errorUnder("sku"), l.skuTaken());
    EXPECT_TRUE(qobject_cast<app::AddProductScreen*>(top()));
}

TEST_F(AddProductTest, OnlyTheNewestCheckDecides)
{
    openForm();
    fill(QStringLiteral("Zinc cream"), QStringLiteral("3.20"));
    const auto check = [&](const char* code) {
        type("barcode", QString::fromLatin1(code));
        QTest::keyClick(field(QStringLiteral("product-barcode")), Qt::Key_Return);
    };
    // A check that fails leaves its error; the next check clears it.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("barcodes/66"), 1);
    check("66");
    ASSERT_TRUE(waitFor([&] { return textOnTop(QStringLiteral("product-error")).has_value(); }));
    EXPECT_FALSE(checking());
    server.fault(FakeAnswer::error(500, "server_error").held(), QStringLiteral("barcodes/5000001"),
                 1);
    check("5000001");
    EXPECT_EQ(textOnTop(QStringLiteral("product-error")), std::nullopt);
    EXPECT_TRUE(checking());
    // While a newer check is out, the older one's failure neither shows nor ends the checking.
    server.fault(FakeAnswer::silent(), QStringLiteral("barcodes/77"), 1);
    // The older check has to have reached the server before the next one starts, or there would be
    // no held failure to release.
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("barcodes/5000001")) == 1; }));
    check("77");
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("barcodes/77")) == 1; }));
    server.releaseHeld();
    // A code made after the release: its answer comes after the older check's.
    clickOnTop(QStringLiteral("product-barcode-generate"));
    ASSERT_TRUE(waitFor([&] {
        return field(QStringLiteral("product-barcode"))->text().startsWith(QStringLiteral("29"));
    }));
    EXPECT_EQ(textOnTop(QStringLiteral("product-error")), std::nullopt);
    EXPECT_TRUE(checking()) << "Save would go on with 77 unchecked";
    // A save meanwhile sends nothing.
    clickOnTop(QStringLiteral("product-save"));
    settle();
    EXPECT_EQ(posts(), 0);
    // Checked again, 77 is free.
    check("77");
    // The silent answer was good for one request, so this second check of 77 gets the catalogue's
    // own answer and can end.
    ASSERT_TRUE(waitFor([&] { return !checking(); }));
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(canSave());
}

TEST_F(AddProductTest, ASaveWhoseCodeChangedDuringItsCheckSendsNothing)
{
    openForm();
    fill(QStringLiteral("Zinc cream"), QStringLiteral("3.20"));
    type("barcode", QStringLiteral("880001"));
    // Not found means the code is free, so this answer would let the save go on if the code were
    // still 880001.
    server.fault(FakeAnswer::error(404, "not_found").held(), QStringLiteral("barcodes/880001"), 1);
    // Clicked directly because save() waits for the checking to end, which cannot happen until the
    // held answer is released.
    clickOnTop(QStringLiteral("product-save"));
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("barcodes/880001")) == 1; }));
    EXPECT_TRUE(checking());
    // Another code is typed while the save's check is out.
    field(QStringLiteral("product-barcode"))->setText(QStringLiteral("880002"));
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !checking(); }));
    // A check of the new code after it: a create request sent before would have arrived.
    QTest::keyClick(field(QStringLiteral("product-barcode")), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("barcodes/880002")) == 1; }));
    ASSERT_TRUE(waitFor([&] { return !checking(); }));
    EXPECT_EQ(posts(), 0);
    EXPECT_TRUE(qobject_cast<app::AddProductScreen*>(top()));
}

TEST_F(AddProductTest, MakeOneFillsTheServersCodeWithoutCheckingIt)
{
    openForm(QStringLiteral("5000001"));
    ASSERT_TRUE(cardShown());
    // Opening with a code has already cost one lookup, so the count is taken here and must stay
    // the same once the server's code is filled in.
    const qsizetype checked = lookups();
    clickOnTop(QStringLiteral("product-barcode-generate"));
    ASSERT_TRUE(waitFor([&] {
        return field(QStringLiteral("product-barcode"))->text().startsWith(QStringLiteral("29"));
    }));
    EXPECT_FALSE(cardShown());
    EXPECT_TRUE(canSave());
    EXPECT_EQ(lookups(), checked);
}

TEST_F(AddProductTest, MakeOneIsHeldWhileTheServerMakesTheCode)
{
    openForm(QStringLiteral("5000001"));
    ASSERT_TRUE(cardShown());
    const QString path = QStringLiteral("barcodes/generate");
    // A fixed code lets the test compare the whole text afterwards, and holding the answer keeps
    // the request out long enough to look at the button.
    server.fault(FakeAnswer::json(200, {{"data", {{"code", "2900000000017"}}}}).held(), path, 1);
    clickOnTop(QStringLiteral("product-barcode-generate"));
    ASSERT_TRUE(waitFor([&] { return server.requestsTo(path).size() == 1; }));
    auto* generate = onTop<QPushButton>(QStringLiteral("product-barcode-generate"));
    ASSERT_TRUE(generate);
    EXPECT_FALSE(generate->isEnabled()) << "held while the code is made";
    QTest::mouseClick(generate, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestsTo(path).size(), 1) << "one press, one code";
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] {
        return field(QStringLiteral("product-barcode"))->text() == QStringLiteral("2900000000017");
    }));
    EXPECT_EQ(server.requestsTo(path).size(), 1);
    EXPECT_TRUE(generate->isEnabled());
}

TEST_F(AddProductTest, AFailedLoadOfTheChoicesShowsTheProblemPanel)
{
    server.fault(FakeAnswer::error(403, "forbidden"), QStringLiteral("categories"), 1);
    // Only the categories fail, yet the whole form gives way to the panel. openForm is no use
    // here, as it waits for a filled tax box.
    stack->push(new app::AddProductScreen(providers, std::nullopt));
    ASSERT_TRUE(waitFor([&] { return shownOnTop(QStringLiteral("manager-problem")); }));
    EXPECT_FALSE(shownOnTop(QStringLiteral("product-name")));
}

} // namespace
} // namespace pos::test
