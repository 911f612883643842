// The discount dialog's reading of typed values, and the road that applies a discount to the
// cart and takes back one the priced cart refuses.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/discount_dialog.h"
#include "pos_app/state/cart_notifier.h"
#include "pos_app/ui/error_text.h"
#include "pos_app/ui/snack_bar.h"
#include "tests/support/till_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace pos::test {
namespace {

using app::DiscountDialog;
using core::Decimal;
using core::Discount;
using core::DiscountType;

// Drives the dialog through its named widgets, as a cashier would, and judges it by the task that
// run() returns. The first two tests look at the dialog alone, while the last one follows
// applyDiscount into the shared cart.
class DiscountDialogTest : public TillTest {
protected:
    // Types `text` as a discount of `type` and applies it: the discount the dialog closes
    // with, or none when it stays open with its error.
    std::optional<Discount> typed(DiscountType type, const QString& text)
    {
        auto* dialog = new DiscountDialog(window.get(), QStringLiteral("Discount"), std::nullopt);
        // run() returns its task while the dialog is still open, so the presses below can happen.
        // Awaiting it here would wait for an answer that nobody gives.
        auto result = dialog->run();
        // The type is pressed in both cases, so the helper does not depend on which type the
        // dialog starts with.
        press(type == DiscountType::percent ? QStringLiteral("discount-percent")
                                            : QStringLiteral("discount-amount"));
        typeInto(QStringLiteral("discount-value"), text);
        press(QStringLiteral("discount-apply"));
        // A dialog still on top after Apply is how a refusal shows. It has to be rejected by hand,
        // or the await below would not end and the next case would start under an open dialog.
        if (topDialog() == dialog) {
            EXPECT_EQ(find<app::ErrorText>(QStringLiteral("discount-error"))->text(),
                      app::AppLocalizations::of(window.get()).discountInvalid());
            dialog->reject();
        }
        // There are two levels of optional here: no choice means the dialog was dismissed, and a
        // choice without a discount means it was removed. Both come back as none, which is enough
        // because this helper never presses Remove.
        const auto choice = awaitTask(std::move(result));
        return choice ? choice->discount : std::nullopt;
    }
};

TEST_F(DiscountDialogTest, TypedValuesAreReadInTheLanguageOfTheTill)
{
    // Percent values are expected as typed, amounts in hundredths: "12.5" becomes 1250. The
    // percent rows mark the bounds, with 100 and 0.001 accepted but 100.001 and 0.000 refused.
    // Only amounts follow the language: French reads "12,5" as an amount, yet refuses "1,5" as a
    // percent and takes "12.5". The long runs of nines are beyond a 64-bit integer and must be
    // refused, not wrapped.
    const struct {
        const char* language;
        DiscountType type;
        const char* text;
        const char* value; // null: refused
    } cases[] = {
        {"en", DiscountType::percent, "100", "100"},
        {"en", DiscountType::percent, "100.001", nullptr},
        {"en", DiscountType::percent, "1000", nullptr},
        {"en", DiscountType::percent, "0.000", nullptr},
        {"en", DiscountType::percent, "12.5", "12.5"},
        {"en", DiscountType::percent, "0.001", "0.001"},
        {"en", DiscountType::percent, "1,5", nullptr},
        {"en", DiscountType::percent, "-5", nullptr},
        {"en", DiscountType::percent, "\u22125", nullptr},
        {"en", DiscountType::percent, " 7 ", "7"},
        {"en", DiscountType::amount, "12.5", "1250"},
        {"en", DiscountType::amount, "12.345", nullptr},
        {"en", DiscountType::amount, "0", nullptr},
        {"en", DiscountType::amount, "99999999999999999999", nullptr},
        {"fr", DiscountType::amount, "12,5", "1250"},
        {"fr", DiscountType::amount, "12,345", nullptr},
        {"fr", DiscountType::amount, "99999999999999999999", nullptr},
        {"fr", DiscountType::percent, "1,5", nullptr},
        {"fr", DiscountType::percent, "12.5", "12.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.text);
        useLanguage(QString::fromLatin1(c.language));
        // The text goes through UTF-8 because one row uses the Unicode minus sign, which Latin-1
        // would turn into several wrong characters.
        const auto discount = typed(c.type, QString::fromUtf8(c.text));
        if (!c.value) {
            EXPECT_EQ(discount.has_value(), false);
            continue;
        }
        ASSERT_TRUE(discount.has_value());
        EXPECT_EQ(discount->type, c.type);
        EXPECT_EQ(discount->value.compareTo(Decimal::parse(c.value)), 0);
    }
}

TEST_F(DiscountDialogTest, SwitchingTheTypeKeepsTheTextAndRemovingGivesNone)
{
    // The stored 10.500 carries a trailing zero on purpose: the field should show it trimmed, as
    // 10.5.
    auto* dialog = new DiscountDialog(window.get(), QStringLiteral("Discount"),
                                      Discount{DiscountType::percent, Decimal::parse("10.500")});
    auto result = dialog->run();
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("discount-value"))->text(), QStringLiteral("10.5"));
    EXPECT_EQ(topDialog()->focusWidget(), find(QStringLiteral("discount-value")));
    // Only the meaning of the text changes, not the text: 10.5 percent becomes an amount of 10.5,
    // with no conversion against a price.
    press(QStringLiteral("discount-amount"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("discount-value"))->text(), QStringLiteral("10.5"));
    pressEnter();
    const auto amount = awaitTask(std::move(result));
    ASSERT_TRUE(amount && amount->discount);
    EXPECT_EQ(amount->discount->type, DiscountType::amount);
    // 10.5 read as an amount is 10.5 x 100 = 1050 hundredths.
    EXPECT_EQ(amount->discount->value.toInt(), 1050);

    result =
        (new DiscountDialog(window.get(), QStringLiteral("Discount"), amount->discount))->run();
    // An amount is shown with two decimals, unlike the percent above, so 1050 reads 10.50.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("discount-value"))->text(), QStringLiteral("10.50"));
    press(QStringLiteral("discount-remove"));
    const auto removed = awaitTask(std::move(result));
    // Removing is an answer of its own: the choice is present and its discount is empty. Escape,
    // below, gives no choice at all, so a caller can tell "clear it" from "leave it".
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->discount.has_value(), false);

    result = (new DiscountDialog(window.get(), QStringLiteral("Discount"), std::nullopt))->run();
    // With no discount to start from there is nothing to remove, so the button is not there.
    EXPECT_EQ(findOrNull(QStringLiteral("discount-remove")), nullptr);
    QTest::keyClick(topDialog(), Qt::Key_Escape);
    EXPECT_EQ(awaitTask(std::move(result)).has_value(), false);
}

TEST_F(DiscountDialogTest, TheRoadTakesBackWhatThePricedCartRefuses)
{
    auto& cart = providers.notifier(app::cartProvider);
    cart.add(soapLine("2"));       // 500 gross
    cart.add(carrierBagLine("5")); // 100 gross
    // The limit does not cap a discount; going over it marks the priced cart as needing approval.
    const Decimal limit = Decimal::parse("5");

    // A line amount above the line's gross: the snack, and the cart as it was.
    auto road = app::applyDiscount(window.get(), providers, limit, 0);
    press(QStringLiteral("discount-amount"));
    // 5.01 is 501 against the soap line's 500, one hundredth too much. It is well formed as an
    // amount, so the refusal comes from pricing the cart and not from reading the text.
    typeInto(QStringLiteral("discount-value"), QStringLiteral("5.01"));
    pressEnter();
    awaitTask(std::move(road));
    EXPECT_EQ(cart.state().items[0].lineDiscount().has_value(), false);
    EXPECT_EQ(app::SnackBar::of(window.get())->message(),
              app::AppLocalizations::of(window.get()).discountInvalid());

    // A cart amount equal to the sum of the lines makes the total zero; above the limit is fine.
    road = app::applyDiscount(window.get(), providers, limit);
    // Without a line index the road works on the whole cart, whose lines come to 500 + 100 = 600.
    press(QStringLiteral("discount-amount"));
    typeInto(QStringLiteral("discount-value"), QStringLiteral("6"));
    pressEnter();
    awaitTask(std::move(road));
    ASSERT_TRUE(cart.state().cartDiscount.has_value());
    // Typing 6 gives 600, so the total is 600 - 600 = 0. That is the largest amount this cart can
    // take, and it is kept although it needs approval.
    const core::PricedCart priced = cart.state().price(limit);
    EXPECT_EQ(priced.total, 0);
    EXPECT_TRUE(priced.needsApproval);
}

} // namespace
} // namespace pos::test
