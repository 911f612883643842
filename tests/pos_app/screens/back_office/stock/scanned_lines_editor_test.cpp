// The scanned-lines editor against the fake server: lines counted by scanning, the lookup cache,
// the minus and quantity edits, packs, unknown codes, and which scans reach it.
#include "pos_app/screens/common/text_formats.h"
#include "tests/pos_app/screens/back_office/stock/stock_fixture.h"

#include <QAbstractButton>

namespace pos::test {
namespace {

// Feeds the scanned-lines editor typed, wedge and hardware scans and compares the lines it keeps.
// The tests and the editor share `lines`, which lineCodes turns into a string such as "590123=1
// 590999=1" for waitForLines to wait on. A code's first scan needs a wait because its lookup goes
// to the server; a later scan of a found code is checked at once, which shows that the cache
// answered. The tests also count lookups and changes, so that a needless request or a missed
// notice shows even when the lines look right.
class ScannedLinesEditorTest : public StockTest {
protected:
    // Keeps the order of the lines, so a comparison checks that too. No lines give an empty
    // string, which is what the one-less test expects after a removal.
    QString lineCodes() const
    {
        QStringList codes;
        for (const app::ScannedLine& line : lines)
            codes << QString::fromStdString(line.hit().code) + QLatin1Char('=') +
                    app::formatQuantity(line.quantity);
        return codes.join(QLatin1Char(' '));
    }
    bool waitForLines(const QString& expected)
    {
        return waitFor([&] { return lineCodes() == expected; });
    }
};

TEST_F(ScannedLinesEditorTest,
       ACodeScannedThreeTimesIsOneLineOfThreeAndARemovedLineComesFromTheCache)
{
    openEditor();
    EXPECT_TRUE(scanField()->hasFocus());
    EXPECT_TRUE(window.shown(QStringLiteral("scan-hint")));
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitForLines(QStringLiteral("590123=1")));
    typeScan(QStringLiteral("590123"));
    typeScan(QStringLiteral("590123"));
    EXPECT_EQ(lineCodes(), QStringLiteral("590123=3"));
    EXPECT_EQ(quantityOf(QStringLiteral("590123")), QStringLiteral("3"));
    EXPECT_EQ(lookups(QStringLiteral("590123")), 1);
    EXPECT_FALSE(window.shown(QStringLiteral("scan-hint")));
    EXPECT_EQ(window.text(QStringLiteral("line-590123-title")),
              QStringLiteral("Ibuprofen \u2013 200 mg"));

    // The clicks take the line from 3 to 2, to 1 and then away.
    for (int i = 0; i < 3; ++i)
        window.click(QStringLiteral("line-590123-less"));
    EXPECT_TRUE(lines.empty());
    typeScan(QStringLiteral("590123"));
    EXPECT_EQ(lineCodes(), QStringLiteral("590123=1")) << "at once, from the cache";
    EXPECT_EQ(lookups(QStringLiteral("590123")), 1);
    // Three scans, three clicks on less and the last scan make seven changes.
    EXPECT_EQ(changes, 7);
}

TEST_F(ScannedLinesEditorTest, OneLessLowersALineAboveOneAndRemovesTheOthers)
{
    struct Case {
        const char* quantity;
        const char* after; // the lines after one less
    };
    // One less takes 1.5 to 0.5, which stays. Both 0.5 and 1 would end at zero or below, so their
    // line goes.
    for (const Case c : {Case{"0.5", ""}, Case{"1.5", "590123=0.5"}, Case{"1", ""}}) {
        SCOPED_TRACE(c.quantity);
        // One editor serves all three cases. The second case leaves a line of 0.5 behind, and
        // without this the next scan would count it up instead of starting a line.
        lines.clear();
        if (!editor)
            openEditor();
        typeScan(QStringLiteral("590123"));
        ASSERT_TRUE(waitFor([&] { return lines.size() == 1; }));
        lines[0].quantity = core::Decimal::parse(c.quantity);
        // The quantity was set directly in `lines`, so the editor has to be told before its button
        // is used.
        editor->linesReplaced();
        window.click(QStringLiteral("line-590123-less"));
        EXPECT_EQ(lineCodes(), QString::fromLatin1(c.after));
    }
}

TEST_F(ScannedLinesEditorTest, TheQuantityDialogTakesAQuantityAboveZeroWithAtMostThreeDecimals)
{
    openEditor();
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitFor([&] { return lines.size() == 1; }));
    struct Case {
        const char* typed;
        const char* shown; // the line's quantity afterwards; refused texts keep the last one
        bool refused;
    };
    // Zero is refused by value, so "0.000" fails like "0". "1.2345" has one decimal too many, and
    // "2." and ".5" lack a digit on one side of the point. 0.125 is the last accepted quantity, so
    // each refused text must leave it standing.
    const Case cases[] = {
        {"2", "2", false},     {"2.5", "2.5", false},    {"0.125", "0.125", false},
        {"0", "0.125", true},  {"0.000", "0.125", true}, {"1.2345", "0.125", true},
        {"2.", "0.125", true}, {".5", "0.125", true},    {"", "0.125", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window.click(QStringLiteral("line-590123-quantity"));
        ASSERT_TRUE(inDialog(QStringLiteral("line-quantity")));
        auto* field = inDialog<QLineEdit>(QStringLiteral("line-quantity"));
        EXPECT_EQ(topDialog()->focusWidget(), field);
        field->clear();
        // The added "x-" must be dropped by the field itself: typing "2x-" leaves "2". For the
        // empty case nothing at all may remain.
        QTest::keyClicks(field, QString::fromLatin1(c.typed) + QStringLiteral("x-"));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << "only digits and points";
        QTest::keyClick(field, Qt::Key_Return);
        settle();
        // The dialog closes on a refused text as well; the refusal is then told by the error text
        // and not inside the dialog.
        EXPECT_FALSE(topDialog());
        EXPECT_EQ(quantityOf(QStringLiteral("590123")), QString::fromLatin1(c.shown));
        // The accepted ones come first: an edit leaves the error line as it was.
        EXPECT_EQ(errorText(), c.refused ? l.quantityInvalid() : QString());
    }
    window.click(QStringLiteral("line-590123-quantity"));
    press(QStringLiteral("quantity-cancel"));
    EXPECT_EQ(quantityOf(QStringLiteral("590123")), QStringLiteral("0.125"));
}

// Lines go by code and not by variant, so the two scans are not added up to a quantity of 2. Only
// the pack's subtitle carries more than the code.
TEST_F(ScannedLinesEditorTest, APackAndASingleOfOneVariantAreLinesApart)
{
    openEditor();
    typeScan(QStringLiteral("590123"));
    typeScan(QStringLiteral("590999"));
    ASSERT_TRUE(waitForLines(QStringLiteral("590123=1 590999=1")));
    EXPECT_EQ(window.text(QStringLiteral("line-590123-subtitle")), QStringLiteral("590123"));
    EXPECT_EQ(plain(window.text(QStringLiteral("line-590999-subtitle")).value_or(QString())),
              QStringLiteral("590999 · Box of 12"));
}

TEST_F(ScannedLinesEditorTest, AnUnknownCodeOffersItsProductAndFindsItOnceMade)
{
    openEditor();
    typeScan(QStringLiteral("777"));
    ASSERT_TRUE(waitFor([&] { return !errorText().isEmpty(); }));
    EXPECT_EQ(errorText(), l.unknownBarcode(QStringLiteral("777")));
    EXPECT_TRUE(lines.empty());
    window.click(QStringLiteral("scan-add-product"));
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("add-product"));
    ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("product-barcode")); }));
    EXPECT_EQ(window.find<QLineEdit>(QStringLiteral("product-barcode"))->text(),
              QStringLiteral("777"))
        << "the quick add starts with the scanned code";
    // This code has not been scanned before in this test, so no cached hit can explain the missing
    // lookup: the scan did not get to the editor.
    hardwareScan(QStringLiteral("590123"));
    EXPECT_EQ(lookups(QStringLiteral("590123")), 0) << "the page over the form takes the scans";
    stack->pop();
    settle();

    // The product joins the fake catalogue only now, so the scan below finds it only by asking the
    // server again.
    catalogue.products.push_back(product("p9", "Zinc", "v9", nullptr, {"777"}, Json::array()));
    typeScan(QStringLiteral("777"));
    ASSERT_TRUE(waitForLines(QStringLiteral("777=1")));
    // The three are the first scan, the quick add's own check and this scan.
    EXPECT_EQ(lookups(QStringLiteral("777")), 3)
        << "an unknown code is not kept (the quick add checked it once too)";
    EXPECT_EQ(errorText(), QString());
    EXPECT_FALSE(window.shown(QStringLiteral("scan-add-product")));
}

TEST_F(ScannedLinesEditorTest, AFailedLookupLeavesNoLineAndTheSameScanAsksAgain)
{
    openEditor();
    // The fault answers one request only, so the second scan can succeed.
    server.fault(FakeAnswer::error(503, "unavailable"), QStringLiteral("barcodes/590123"), 1);
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitFor([&] { return !errorText().isEmpty(); }));
    // A failed lookup says nothing about whether the code exists, so adding a product is not
    // offered as it is for an unknown code.
    EXPECT_FALSE(window.shown(QStringLiteral("scan-add-product")));
    EXPECT_TRUE(lines.empty());
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitForLines(QStringLiteral("590123=1")));
    EXPECT_EQ(errorText(), QString());
}

// Mended: each scan of a new code made its own lookup and line while the first was waiting.
TEST_F(ScannedLinesEditorTest, ScansOfACodeWhoseLookupIsWaitingCountItsOneLineUp)
{
    openEditor();
    // Holding the answer keeps the first lookup open while the other two scans arrive. With an
    // answer at once they could be served from the cache, and the waiting state would go untested.
    server.on("GET", QStringLiteral("barcodes/590123"), [](const RecordedRequest&) {
        return FakeAnswer::json(200,
                                {{"data",
                                  {{"code", "590123"},
                                   {"variant",
                                    {{"id", "v1"},
                                     {"name", "200 mg"},
                                     {"product", {{"id", "p1"}, {"name", "Ibuprofen"}}}}}}}})
            .held();
    });
    typeScan(QStringLiteral("590123"));
    typeScan(QStringLiteral("590123"));
    typeScan(QStringLiteral("590123"));
    releaseHeldAnswers();
    ASSERT_TRUE(waitFor([&] { return !lines.empty(); }));
    // Whatever else waits is answered too, so a second lookup would show.
    server.releaseHeld();
    settle();
    settle();
    EXPECT_EQ(lineCodes(), QStringLiteral("590123=3"));
    EXPECT_EQ(lookups(QStringLiteral("590123")), 1);
}

// Mended: a code the server spells otherwise got a second line of the same code.
TEST_F(ScannedLinesEditorTest, AHitWhoseCodeHasALineCountsThatLineUp)
{
    openEditor();
    typeScan(QStringLiteral("00123"));
    ASSERT_TRUE(waitForLines(QStringLiteral("00123=1")));
    // The server answers the scanned 123 with the code 00123, so the line has to be matched by the
    // code of the hit and not by the scanned text.
    server.on("GET", QStringLiteral("barcodes/123"), [](const RecordedRequest&) {
        return FakeAnswer::json(200,
                                {{"data",
                                  {{"code", "00123"},
                                   {"variant",
                                    {{"id", "v1"},
                                     {"name", "200 mg"},
                                     {"product", {{"id", "p1"}, {"name", "Ibuprofen"}}}}}}}});
    });
    typeScan(QStringLiteral("123"));
    // Waits on the changes because the number of lines stays at one: the first change is the scan
    // of 00123, the second this one.
    ASSERT_TRUE(waitFor([&] { return changes == 2; }));
    EXPECT_EQ(lineCodes(), QStringLiteral("00123=2"));
    typeScan(QStringLiteral("123"));
    EXPECT_EQ(lineCodes(), QStringLiteral("00123=3")) << "from the cache, onto the same line";
    // The cache goes by the scanned text, so 123 is found there although its hit is spelled 00123.
    EXPECT_EQ(lookups(QStringLiteral("123")), 1);
}

TEST_F(ScannedLinesEditorTest, AWedgeScanOnAFocusedLineButtonCountsTheCodeWithoutPressingIt)
{
    openEditor();
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitForLines(QStringLiteral("590123=1")));
    auto* more = window.find<QAbstractButton>(QStringLiteral("line-590123-more"));
    // A wedge scanner types like a keyboard, so its keys go to whatever has the focus, here the
    // line's own button. Had they pressed it too, the line would stand above 2.
    more->setFocus();
    ASSERT_TRUE(more->hasFocus());
    wedgeScan(QStringLiteral("590123"));
    EXPECT_EQ(lineCodes(), QStringLiteral("590123=2")) << "counted once, the button not pressed";
}

TEST_F(ScannedLinesEditorTest, AHardwareScanReachesTheEditorOnlyWhileItsPageIsTheCurrentOne)
{
    openEditor();
    hardwareScan(QStringLiteral("590123"));
    ASSERT_TRUE(waitForLines(QStringLiteral("590123=1")));
    window.click(QStringLiteral("line-590123-quantity"));
    ASSERT_TRUE(topDialog());
    hardwareScan(QStringLiteral("590123"));
    EXPECT_EQ(lineCodes(), QStringLiteral("590123=1")) << "the dialog over the form";
    press(QStringLiteral("quantity-cancel"));
    settle();
    // The scan made under the dialog is dropped and not kept for later: this one brings the line
    // to 2, not 3.
    hardwareScan(QStringLiteral("590123"));
    EXPECT_EQ(lineCodes(), QStringLiteral("590123=2"));
}

} // namespace
} // namespace pos::test
