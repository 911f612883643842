// A stock adjustment as a manager records one: the lines with a quantity sent as typed, the form
// left ready for the next one, the word when there is nothing to send, Save held while it runs,
// and a save whose answer was lost that records one adjustment however often it is sent.
#include "pos_app/screens/back_office/stock/stock_adjust_screen.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/back_office/stock/stock_levels_fixture.h"

#include <QComboBox>
#include <QScopeGuard>

namespace pos::test {
namespace {

// Fills in the stock adjustment form, saves it, and compares the request, the fake server's
// records and what is left on the form. openForm puts the form over a plain page, so a depth of 2
// means it is still open. addLine counts in addedLines to name the next line's field, so a test
// that opens another form sets the count back to 0. savedAndEmptied recognises a finished save,
// and the tests of lost and refused saves read the Idempotency-Key header to tell a repeat from a
// new adjustment.
class StockAdjustScreenTest : public StockLevelsTest {
protected:
    // The form pushed over a page, so that a form closing by itself would show there.
    void openForm()
    {
        open(new QWidget);
        stack->push(new app::StockAdjustScreen(providers));
        ASSERT_TRUE(shownWhenLoaded(QStringLiteral("adjust-location")));
    }
    // A line of the variant with `quantity` typed into it.
    void addLine(const QString& variantId, const QString& quantity)
    {
        const int line = addedLines++;
        window.click(QStringLiteral("adjust-add"));
        pick(variantId);
        const QString key = QStringLiteral("adjust-line-%1-quantity").arg(line);
        ASSERT_TRUE(waitFor([&] { return field(key) != nullptr; })) << key.toStdString();
        // An empty `quantity` leaves the field untouched, which gives a line that has none.
        if (!quantity.isEmpty())
            type(key, quantity);
    }
    qsizetype adjustments() const { return requests("POST", QStringLiteral("stock-adjustments")); }
    // Saved: the form stays with its lines and note emptied for the next adjustment.
    bool savedAndEmptied()
    {
        return !field(QStringLiteral("adjust-line-0-quantity")) &&
            field(QStringLiteral("adjust-note"))->text().isEmpty() && stack->depth() == 2;
    }

    int addedLines = 0;
};

// Mended: the form closed itself after a save, which left a person who opened it from the
// home there instead of on the page they saved.
TEST_F(StockAdjustScreenTest, TheLinesWithAQuantityGoAsTypedAndTheFormStaysForTheNext)
{
    openForm();
    EXPECT_TRUE(
        waitFor([&] { return window.find(QStringLiteral("adjust-location"))->hasFocus(); }));
    // No location is chosen beforehand, so a save without picking one is possible; the reason does
    // start with a value.
    EXPECT_EQ(choice(QStringLiteral("adjust-location"))->currentIndex(), -1);
    EXPECT_EQ(choice(QStringLiteral("adjust-reason"))->currentData().toString(),
              QStringLiteral("damaged"));
    EXPECT_EQ(choice(QStringLiteral("adjust-reason"))->count(), 7);
    choose(QStringLiteral("adjust-location"), QStringLiteral("loc-2"));
    choose(QStringLiteral("adjust-reason"), QStringLiteral("found"));
    // Of the four lines three are sent: " -0 " goes as "0", the line without a quantity is left
    // out, "0" goes as it is, and "  2.5" loses its spaces. A typed zero therefore counts as a
    // quantity, and the two lines of v1 stay apart instead of being added up.
    addLine(QStringLiteral("v1"), QStringLiteral(" -0 "));
    addLine(QStringLiteral("v2"), QString());
    addLine(QStringLiteral("v1"), QStringLiteral("0"));
    addLine(QStringLiteral("v2"), QStringLiteral("  2.5"));
    // A note of spaces only is sent as null.
    type(QStringLiteral("adjust-note"), QStringLiteral("   "));
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return adjustments() == 1 && savedAndEmptied(); }));
    EXPECT_EQ(snack(), l.opsAdjusted());
    EXPECT_EQ(choice(QStringLiteral("adjust-location"))->currentData().toString(),
              QStringLiteral("loc-2"))
        << "the next adjustment starts at the same place for the same reason";
    EXPECT_EQ(choice(QStringLiteral("adjust-reason"))->currentData().toString(),
              QStringLiteral("found"));
    const Json sent = lastBody("POST", QStringLiteral("stock-adjustments"));
    EXPECT_EQ(sent.dump(),
              Json({{"location_id", "loc-2"},
                    {"reason", "found"},
                    {"note", nullptr},
                    {"items",
                     {{{"variant_id", "v1"}, {"quantity", "0"}},
                      {{"variant_id", "v1"}, {"quantity", "0"}},
                      {{"variant_id", "v2"}, {"quantity", "2.5"}}}}})
                  .dump());
    // The fake gives stock with three decimals, so the 2.5 reads back as "2.500".
    EXPECT_EQ(catalogue.stockOf("v2", "loc-2"), "2.500");
    ASSERT_FALSE(levels.movements.empty());
    EXPECT_EQ(levels.movements[0]["type"], "adjustment");
}

// Mended: in French "-1,5" went to the server as typed, which refused it.
TEST_F(StockAdjustScreenTest, InFrenchAQuantityWithADecimalCommaGoesWithAPoint)
{
    core::MoneyFormat::useLocale("fr");
    // The money locale is process-wide. The guard sets English again even when an ASSERT leaves
    // the test early, so later tests are not read in French.
    const auto english = qScopeGuard([] { core::MoneyFormat::useLocale("en"); });
    openForm();
    choose(QStringLiteral("adjust-location"), QStringLiteral("loc-2"));
    // Both the spaces and the comma are dealt with before sending: " -1,5 " becomes "-1.5", sign
    // kept.
    addLine(QStringLiteral("v1"), QStringLiteral(" -1,5 "));
    addLine(QStringLiteral("v2"), QStringLiteral("2,25"));
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return adjustments() == 1 && savedAndEmptied(); }));
    const Json items = lastBody("POST", QStringLiteral("stock-adjustments"))["items"];
    EXPECT_EQ(items,
              (Json{{{"variant_id", "v1"}, {"quantity", "-1.5"}},
                    {{"variant_id", "v2"}, {"quantity", "2.25"}}}));
}

TEST_F(StockAdjustScreenTest, NothingIsSentWithoutALocationOrAQuantity)
{
    // A null location leaves the choice open and a null quantity adds no line at all, while "  "
    // adds a line with only spaces typed into it.
    const struct {
        const char* name;
        const char* location;
        const char* quantity;
    } cases[] = {
        {"no location", nullptr, "3"},
        {"no quantity", "loc-1", "  "},
        {"no line", "loc-1", nullptr},
    };
    for (const auto& attempt : cases) {
        SCOPED_TRACE(attempt.name);
        addedLines = 0;
        openForm();
        if (attempt.location)
            choose(QStringLiteral("adjust-location"), QString::fromLatin1(attempt.location));
        if (attempt.quantity)
            addLine(QStringLiteral("v1"), QString::fromLatin1(attempt.quantity));
        window.click(QStringLiteral("adjust-save"));
        EXPECT_TRUE(waitFor([&] { return snack() == l.opsAdjustFill(); }));
        // Counts the requests of all passes so far, so a single one sent by an earlier case would
        // fail here too.
        EXPECT_EQ(adjustments(), 0);
        EXPECT_EQ(stack->depth(), 2);
        // Each case expects the same message. Left up, it would satisfy the next case's wait
        // before that form had said anything.
        app::SnackBar::of(&window.window())->dismiss();
    }
}

TEST_F(StockAdjustScreenTest, SaveIsHeldWhileItRunsAndARefusalKeepsTheForm)
{
    openForm();
    choose(QStringLiteral("adjust-location"), QStringLiteral("loc-1"));
    // Text that is no quantity refuses the whole save, unlike a blank one, whose line is merely
    // left out.
    addLine(QStringLiteral("v1"), QStringLiteral("abc"));
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.quantityChangeInvalid(); }));
    EXPECT_EQ(adjustments(), 0) << "refused before anything is sent";
    EXPECT_TRUE(window.enabled(QStringLiteral("adjust-save")));
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(field(QStringLiteral("adjust-line-0-quantity"))->text(), QStringLiteral("abc"));
    EXPECT_TRUE(field(QStringLiteral("adjust-line-0-quantity"))->hasFocus());

    type(QStringLiteral("adjust-line-0-quantity"), QStringLiteral("-1"));
    // With the answer held back the save is sure to be still running when Save is checked;
    // otherwise it could be over already.
    stock.holdAnswers = true;
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return adjustments() == 1; }));
    EXPECT_FALSE(window.enabled(QStringLiteral("adjust-save")));
    stock.holdAnswers = false;
    releaseHeldAnswers();
    EXPECT_TRUE(waitFor([&] { return savedAndEmptied(); }));
}

TEST_F(StockAdjustScreenTest, ASaveWhoseAnswerWasLostIsRecordedOnceWhenSentAgain)
{
    setStock("v1", "loc-1", "10.000");
    openForm();
    choose(QStringLiteral("adjust-location"), QStringLiteral("loc-1"));
    addLine(QStringLiteral("v1"), QStringLiteral("-2"));
    // The fake records the adjustment but its answer is lost, so the form cannot know that the
    // save worked and has to keep its lines.
    stock.dropAnswers = true;
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return window.enabled(QStringLiteral("adjust-save")); }));
    // At least one and not exactly one, because the number of sends is left open here; the loop at
    // the end compares the key of each.
    ASSERT_GE(adjustments(), 1);
    EXPECT_EQ(stack->depth(), 2);

    stock.dropAnswers = false;
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return savedAndEmptied(); }));
    EXPECT_EQ(levels.adjustments.size(), 1u);
    // 10 less 2 is 8. An adjustment recorded twice would have left 6.
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "8.000");
    const auto sent = server.requestsTo(QStringLiteral("stock-adjustments"));
    const auto key = sent.front().header("Idempotency-Key");
    ASSERT_TRUE(key);
    for (const RecordedRequest& request : sent)
        EXPECT_EQ(request.header("Idempotency-Key"), key);
}

TEST_F(StockAdjustScreenTest, AChangedFormIsAnotherAdjustmentWithAKeyOfItsOwn)
{
    openForm();
    choose(QStringLiteral("adjust-location"), QStringLiteral("loc-1"));
    addLine(QStringLiteral("v1"), QStringLiteral("1"));
    // Refuses one request only, so the second save goes through to the fake.
    server.fault(fieldError("items.0.quantity", "Count it again."),
                 QStringLiteral("stock-adjustments"), 1);
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == "Count it again."; }));
    type(QStringLiteral("adjust-line-0-quantity"), QStringLiteral("2"));
    window.click(QStringLiteral("adjust-save"));
    ASSERT_TRUE(waitFor([&] { return savedAndEmptied(); }));
    const auto sent = server.requestsTo(QStringLiteral("stock-adjustments"));
    ASSERT_EQ(sent.size(), 2);
    // The quantity went from 1 to 2 between the saves. Under the old key a server may take the
    // second request for a repeat of the first and pass over the new quantity. The test above is
    // the counterpart: an unchanged form keeps its key.
    EXPECT_NE(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
}

TEST_F(StockAdjustScreenTest, TheProductSearchWithoutTextAsksForTheFirstProducts)
{
    openForm();
    window.click(QStringLiteral("adjust-add"));
    pick(QStringLiteral("v2"));
    const RecordedRequest search = server.requestsTo(QStringLiteral("products")).back();
    // nullopt means that the request has no search item at all, which is not the same as an empty
    // one.
    EXPECT_EQ(search.queryItem(QStringLiteral("search")), std::nullopt);
    EXPECT_EQ(search.queryItem(QStringLiteral("per_page")), QStringLiteral("25"));
    EXPECT_EQ(window.text(QStringLiteral("adjust-line-0-title")), QStringLiteral("Plasters"));
    window.click(QStringLiteral("adjust-line-0-remove"));
    EXPECT_TRUE(waitFor([&] { return !window.shown(QStringLiteral("adjust-line-0")); }));
}

} // namespace
} // namespace pos::test
