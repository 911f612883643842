// Returning goods to a supplier against the fake server: the supplier chosen from its account or
// left to choose, what the return sends, refuses and keeps, and a return that counts once.
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"

namespace pos::test {
namespace {

// Drives the return form through its widgets and compares the posted body with what the fake
// server ends up holding. openReturn lays the form over another screen, so a stack depth of 2
// means the form is still open and 1 means it has closed. The stock switches drop or hold the
// server's answers, which lets a test stop a save half way, while purchasing keeps the recorded
// returns and balances. Saving runs through the event loop, so a test waits for an effect first
// and reads counts or bodies afterwards.
class SupplierReturnTest : public PurchasingTest {
protected:
    // An ASSERT here ends this helper alone, so the calling test runs on after a failed wait.
    void openReturn(std::optional<QString> supplierId)
    {
        openOver(new app::SupplierReturnScreen(providers, std::move(supplierId)));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("return-save")); }));
    }
    // Returns the id stored with the current item, not its visible text. A box that is missing and
    // a box with nothing chosen both give nullopt.
    std::optional<QString> chosen(const QString& key)
    {
        auto* box = shownOne<QComboBox>(key);
        if (!box || box->currentIndex() < 0)
            return std::nullopt;
        return box->currentData().toString();
    }
    qsizetype saves() { return count("POST", QStringLiteral("supplier-returns")); }
};

TEST_F(SupplierReturnTest, FromTheModuleNoSupplierIsChosenAndSavingSendsNull)
{
    openReturn(std::nullopt);
    EXPECT_EQ(chosen(QStringLiteral("return-supplier")), std::nullopt);
    EXPECT_EQ(chosen(QStringLiteral("return-location")), std::nullopt);
    EXPECT_FALSE(enabled(QStringLiteral("return-save")));
    EXPECT_EQ(QApplication::focusWidget(), shownOne(QStringLiteral("return-supplier")));
    // A line is what enables saving; supplier and location are still unchosen, so the request goes
    // out and the refusal comes after it.
    addLine("v1");
    EXPECT_TRUE(enabled(QStringLiteral("return-save")));
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Choose a supplier."); }));
    // An untouched line goes out with quantity 1 and cost 0. Quantities travel as text and costs
    // as whole numbers.
    EXPECT_EQ(lastBody(QStringLiteral("supplier-returns")),
              (Json{{"supplier_id", nullptr},
                    {"location_id", nullptr},
                    {"reason", ""},
                    {"items", {{{"variant_id", "v1"}, {"quantity", "1"}, {"unit_cost", 0}}}}}));
    EXPECT_EQ(stack->depth(), 2) << "the form stays with what was typed";
    EXPECT_TRUE(shown(QStringLiteral("line-1")));
    click(QStringLiteral("line-1-remove"));
    settle();
    EXPECT_FALSE(enabled(QStringLiteral("return-save")));
}

TEST_F(SupplierReturnTest, ASavedReturnSendsTheTrimmedTextsTellsItAndCloses)
{
    openReturn(QStringLiteral("sup-2"));
    EXPECT_EQ(chosen(QStringLiteral("return-supplier")), QStringLiteral("sup-2"));
    choose(QStringLiteral("return-location"), QStringLiteral("loc-2"));
    type(QStringLiteral("return-reason"), QStringLiteral("  damaged in transit "));
    addLine("v1");
    addLine("v2");
    type(QStringLiteral("line-1-quantity"), QStringLiteral(" 2 "));
    type(QStringLiteral("line-1-cost"), QStringLiteral("4.50"));
    // An emptied cost is accepted and sent as 0, unlike a cost that cannot be read.
    type(QStringLiteral("line-2-cost"), QString());
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    EXPECT_EQ(snack(), l.purReturnSaved());
    // 4.50 becomes 450, and the spaces around the quantity and the reason are gone.
    EXPECT_EQ(purchasing.returns.back(),
              (Json{{"supplier_id", "sup-2"},
                    {"location_id", "loc-2"},
                    {"reason", "damaged in transit"},
                    {"items",
                     {{{"variant_id", "v1"}, {"quantity", "2"}, {"unit_cost", 450}},
                      {{"variant_id", "v2"}, {"quantity", "1"}, {"unit_cost", 0}}}}}));
    // 2 x 450 plus 1 x 0 makes 900, which the return takes off the supplier's balance, hence the
    // minus sign.
    EXPECT_EQ(purchasing.balanceOf("sup-2"), -900);
}

TEST_F(SupplierReturnTest, AFigureThatDoesNotReadIsRefusedInPlace)
{
    openReturn(QStringLiteral("sup-1"));
    choose(QStringLiteral("return-location"), QStringLiteral("loc-1"));
    addLine("v1");
    type(QStringLiteral("line-1-quantity"), QStringLiteral("two"));
    // Both fields are wrong at once, so the checks below also show that the first error does not
    // hide the second.
    type(QStringLiteral("line-1-cost"), QStringLiteral("4.5.0"));
    click(QStringLiteral("return-save"));
    // Leaves time for a wrongly sent request to arrive before the count is read.
    settle();
    EXPECT_EQ(errorUnder(QStringLiteral("line-1-quantity")), l.quantityInvalid());
    EXPECT_EQ(errorUnder(QStringLiteral("line-1-cost")), l.amountInvalid());
    EXPECT_EQ(saves(), 0);
}

TEST_F(SupplierReturnTest, APressWhileSavingAndARetryAfterALostAnswerRecordOneReturn)
{
    openReturn(QStringLiteral("sup-1"));
    choose(QStringLiteral("return-location"), QStringLiteral("loc-1"));
    addLine("v1");
    // The server still records the return; what gets lost is its answer.
    stock.dropAnswers = true;
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(
        waitFor([&] { return !snack().isEmpty() && enabled(QStringLiteral("return-save")); }));
    dismissSnack();
    stock.dropAnswers = false;
    stock.holdAnswers = true;
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(waitFor([&] { return !enabled(QStringLiteral("return-save")); }));
    // QAbstractButton::click does nothing on a disabled button, so this press must not lead to
    // another return.
    shownOne<QAbstractButton>(QStringLiteral("return-save"))->click();
    stock.holdAnswers = false;
    int released = 0;
    ASSERT_TRUE(waitFor([&] {
        released += server.releaseHeld();
        return stack->depth() == 1;
    }));
    EXPECT_EQ(purchasing.returns.size(), 1u);
    // At least one request was answered as a repeat, so the single return is not due to a first
    // try that never arrived.
    EXPECT_GE(stock.repeatsAnswered, 1);

    // A change after a lost answer is the same return corrected, even to another supplier: the
    // server, which recorded the first try, refuses it under its key. The form stays as
    // corrected, and the way to what was recorded is the account the first try went to.
    openReturn(QStringLiteral("sup-1"));
    choose(QStringLiteral("return-location"), QStringLiteral("loc-1"));
    addLine("v1");
    stock.dropAnswers = true;
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("return-save")); }));
    dismissSnack();
    stock.dropAnswers = false;
    type(QStringLiteral("line-1-quantity"), QStringLiteral("2"));
    choose(QStringLiteral("return-supplier"), QStringLiteral("sup-2"));
    click(QStringLiteral("return-save"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.apiErrorIdempotencyConflict(); }));
    // One return from the first half plus the first try of this one; the corrected form added
    // none.
    EXPECT_EQ(purchasing.returns.size(), 2u);
    EXPECT_EQ(purchasing.returns.back()["supplier_id"], "sup-1");
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_EQ(chosen(QStringLiteral("return-supplier")), QStringLiteral("sup-2"))
        << "the form as corrected";
    const auto statementReads = [&](const char* supplier) {
        return count("GET", QStringLiteral("suppliers/%1/statement").arg(supplier));
    };
    const qsizetype first = statementReads("sup-1");
    const qsizetype corrected = statementReads("sup-2");
    auto* offer = shownOne<QAbstractButton>(QStringLiteral("snack-bar-action"));
    ASSERT_TRUE(offer && offer->text() == l.managerShowRecorded());
    offer->click();
    // Waits for a read of either account, so opening the wrong one ends the wait and then fails
    // the checks below instead of timing out.
    ASSERT_TRUE(waitFor(
        [&] { return statementReads("sup-1") + statementReads("sup-2") > first + corrected; }));
    EXPECT_GT(statementReads("sup-1"), first) << "the account the return went to";
    EXPECT_EQ(statementReads("sup-2"), corrected);
}

TEST_F(SupplierReturnTest, FromAnAccountTheReturnStartsOnItsSupplierAndLeavingReloadsTheAccount)
{
    openOver(new app::SupplierScreen(providers, QStringLiteral("sup-1")));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("supplier-return")); }));
    click(QStringLiteral("supplier-return"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("return-save")); }));
    EXPECT_EQ(chosen(QStringLiteral("return-supplier")), QStringLiteral("sup-1"));
    const qsizetype loads = count("GET", QStringLiteral("suppliers/sup-1/statement"));
    // Leaves without saving; the account underneath reads its statement again all the same.
    stack->back();
    ASSERT_TRUE(
        waitFor([&] { return count("GET", QStringLiteral("suppliers/sup-1/statement")) > loads; }));
}

} // namespace
} // namespace pos::test
