// The till's quantity, method and money texts, and the total row.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/till/till_text.h"
#include "pos_app/screens/till/till_widgets.h"
#include "pos_core/decimal.h"
#include "pos_core/money.h"

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::formatQuantity;
using core::Decimal;

// Checks the till's text helpers on fixed inputs: quantities, payment method names, typed money in
// minor units and the amount of a total row. The tests share no state, and texts in a language are
// looked up where they are needed.
TEST(TillText, QuantitiesAreCutToThreeDecimalsWithoutTrailingZeros)
{
    // Digits past the third are dropped, not rounded: 1.2349 gives 1.234 and 0.0009 gives 0. Zeros
    // go only after the point, so 100.000 keeps its hundreds.
    const struct {
        const char* quantity;
        const char* text;
    } cases[] = {
        {"0", "0"},        {"0.0009", "0"},   {"2.500", "2.5"},   {"100.000", "100"},
        {"10.0004", "10"}, {"-1.50", "-1.5"}, {"0.125", "0.125"}, {"1.2349", "1.234"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(formatQuantity(Decimal::parse(c.quantity)).toStdString(), c.text);
    }
}

TEST(TillText, MethodsComeInTheirOrderInEveryLanguageAndUnknownOnesAsTheyAre)
{
    const app::AppLocalizations ar = app::lookupAppLocalizations(QLocale(QStringLiteral("ar")));
    const app::MethodNames names = app::methodNames(ar);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].first, "cash");
    EXPECT_EQ(names[1].first, "card");
    EXPECT_EQ(names[2].first, "mobile_money");
    EXPECT_EQ(app::methodName(names, "card"), ar.methodCard());
    // Makes sure the Arabic text is a translation; an English fallback would pass the line above
    // as well.
    EXPECT_NE(ar.methodCard(), QStringLiteral("Card"));
    EXPECT_EQ(app::methodName(names, "voucher"), QStringLiteral("voucher"));
}

TEST(TillText, TypedMoneyRefusesWhatIsNoAmountInsteadOfFailing)
{
    EXPECT_EQ(app::typedMoney(QStringLiteral("12.50")), 1250);
    EXPECT_EQ(app::typedMoney(QStringLiteral("99999999999999999999")), std::nullopt);
    // In minor units this is 9223372036854775808, one more than a signed 64-bit integer holds.
    EXPECT_EQ(app::typedMoney(QStringLiteral("92233720368547758.08")), std::nullopt);
    EXPECT_EQ(app::typedMoney(QStringLiteral("-5")), std::nullopt);
}

TEST(TillText, ATotalRowShowsANegativeAmountWithItsMinusInFront)
{
    const app::TotalRow row(QStringLiteral("Discount"), -125000, false);
    EXPECT_EQ(row.amountText(), QStringLiteral("-1,250.00"));
}

} // namespace
} // namespace pos::test
