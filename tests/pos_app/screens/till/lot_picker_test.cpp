// Batches into the cart: the picker's choice, merging, refusals and changing a line's batch.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/cart_entry.h"
#include "pos_app/screens/till/lot_picker.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/state/error_message.h"
#include "tests/support/till_fixture.h"

namespace pos::test {
namespace {

using app::LotPickerDialog;

// Each test starts a road that may open the picker, answers it through its widgets and awaits the
// road. The roads return a text when they refuse and nothing otherwise, so the cart has to be
// checked as well.
class LotPickerTest : public TillTest {
protected:
    const core::Cart& cart() { return providers.read(app::cartProvider); }
    static QString row(const char* lotId) { return QStringLiteral("lot-") + lotId; }
    // Gives null when no dialog appears in time or when the top one is of another kind, so callers
    // assert on it before going on.
    LotPickerDialog* picker()
    {
        waitFor([this] { return topDialog() != nullptr; });
        return qobject_cast<LotPickerDialog*>(topDialog());
    }
    // A medicine line as the catalogue gives it: no batch yet.
    static core::CartItem medicine() { return medicineLine("1").withLot(std::nullopt); }
};

TEST_F(LotPickerTest, EnterTakesTheFirstToExpireAndTheSameBatchMergesIntoItsLine)
{
    // The second round adds the same batch again and must raise the first line to 1 + 1 = 2
    // instead of making a new one.
    for (int time = 0; time < 2; ++time) {
        auto road = app::addToCart(window.get(), providers, medicine());
        ASSERT_NE(picker(), nullptr);
        EXPECT_NE(findOrNull(row(till::lotA)), nullptr);
        EXPECT_NE(findOrNull(row(till::lotB)), nullptr);
        EXPECT_EQ(findOrNull(row(till::lotExpired)), nullptr); // expired: not offered
        // The focus is on the button that accepts the choice, so Enter alone takes the batch
        // already selected.
        EXPECT_EQ(picker()->focusWidget(), find(QStringLiteral("lot-use")));
        pressEnter();
        EXPECT_EQ(awaitTask(std::move(road)), std::nullopt);
    }
    ASSERT_EQ(cart().items.size(), 1u);
    EXPECT_EQ(cart().items[0].quantity().compareTo(core::Decimal::parse("2")), 0);
    EXPECT_EQ(cart().items[0].lot()->lotId, till::lotA);
    // The line carries the batch's number and expiry date as well as its id.
    EXPECT_EQ(cart().items[0].lot()->lotNumber, "A-17");
    EXPECT_EQ(cart().items[0].lot()->expiresOn, "2026-09-01");

    auto road = app::addToCart(window.get(), providers, medicine());
    ASSERT_NE(picker(), nullptr);
    press(row(till::lotB));
    press(QStringLiteral("lot-use"));
    awaitTask(std::move(road));
    // Another batch of the same product gets a line of its own, since a line holds one batch.
    ASSERT_EQ(cart().items.size(), 2u);
    EXPECT_EQ(cart().items[1].lot()->lotId, till::lotB);

    // Cancelling adds nothing; a product without a batch goes straight in.
    road = app::addToCart(window.get(), providers, medicine());
    ASSERT_NE(picker(), nullptr);
    press(QStringLiteral("lot-cancel"));
    awaitTask(std::move(road));
    // Awaited at once, as no picker opens that would need an answer. The cart goes from two lines
    // to three, which also shows that the cancelled one added none.
    EXPECT_EQ(awaitTask(app::addToCart(window.get(), providers, soapLine("1"))), std::nullopt);
    EXPECT_EQ(cart().items.size(), 3u);
}

TEST_F(LotPickerTest, NoEligibleBatchGivesItsTextAndNoPicker)
{
    // Uses up both batches that could be offered. The expired one does not count, so the road has
    // nothing to pick from.
    awaitTask(db().transaction([this](app::SqliteConnection& c) {
        services().pharmacy().consume(
            c,
            {{till::lotA, core::Decimal::parse("10")}, {till::lotB, core::Decimal::parse("20")}});
    }));
    const auto refusal = awaitTask(app::addToCart(window.get(), providers, medicine()));
    EXPECT_EQ(refusal, app::AppLocalizations::of(window.get()).rvErrorNoEligibleLot());
    EXPECT_EQ(topDialog(), nullptr);
    EXPECT_TRUE(cart().items.empty());
}

TEST_F(LotPickerTest, ChangingABatchPreselectsTheLineOrTheFirstAndCancelKeepsIt)
{
    // This id is not among the batches the picker offers, so the line stands for one whose batch
    // can no longer be found.
    const core::LineLot lost{"lot-gone", "", ""};
    auto& notifier = providers.notifier(app::cartProvider);
    notifier.add(medicineLine("3").withLot(lost));
    notifier.add(medicineLine("1", till::lotB));
    const app::AppLocalizations l = app::AppLocalizations::of(window.get());
    EXPECT_EQ(app::lotLabel(l, lost), l.rvBatchUnavailable());

    auto road = app::changeLot(window.get(), providers, 0);
    ASSERT_NE(picker(), nullptr);
    // The line's own batch is not on offer, so the selection falls back to the first.
    EXPECT_EQ(picker()->selected(), 0u);
    press(QStringLiteral("lot-cancel"));
    // Cancelling returns nothing, just as a change that worked does. Only the line itself shows
    // that its batch was kept.
    EXPECT_EQ(awaitTask(std::move(road)), std::nullopt);
    EXPECT_EQ(cart().items[0].lot(), lost);

    road = app::changeLot(window.get(), providers, 1);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->selected(), 1u); // B, the line's own
    press(row(till::lotA));
    pressEnter();
    awaitTask(std::move(road));
    EXPECT_EQ(cart().items[1].lot()->lotId, till::lotA);
    EXPECT_EQ(cart().items[1].quantity().compareTo(core::Decimal::parse("1")), 0);
    EXPECT_EQ(cart().items.size(), 2u);
}

// Needs no till, only the texts of a language. A code without a text of its own must still give a
// readable message, so it falls back to the mismatch text.
TEST(PharmacyText, AnUnknownCodeReadsAsABatchThatCannotBeSold)
{
    const app::AppLocalizations en = app::lookupAppLocalizations(QLocale(QLocale::English));
    EXPECT_EQ(app::pharmacyMessage(en, "lot_expired"), en.rvErrorLotExpired());
    EXPECT_EQ(app::pharmacyMessage(en, "no_such_reason"), en.rvErrorLotMismatch());
}

} // namespace
} // namespace pos::test
