// The screens' quantity, method and money texts, and the total row.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/row_pieces.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_app/ui/themed_text.h"
#include "pos_core/decimal.h"
#include "pos_core/discount.h"
#include "pos_core/money.h"
#include "tests/pos_app/screens/drawn_order.h"

#include <gmock/gmock.h>

#include <QScopeGuard>

namespace pos::test {
namespace {

using app::formatQuantity;
using core::Decimal;

// Digits past the third decimal are dropped, not rounded: 1.2349 gives 1.234, and 0.0009 gives a
// plain 0. Zeros are trimmed only after the decimal point, so 100.000 keeps the two of its whole
// part.
TEST(TextFormats, QuantitiesAreCutToThreeDecimalsWithoutTrailingZeros)
{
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

TEST(TextFormats, MethodsComeInTheirOrderInEveryLanguageAndUnknownOnesAsTheyAre)
{
    const app::AppLocalizations ar = app::lookupAppLocalizations(QLocale(QStringLiteral("ar")));
    const app::MethodNames names = app::methodNames(ar);
    // An assertion that ends the test, because the indexes below would read past the end of a
    // shorter list.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].first, "cash");
    EXPECT_EQ(names[1].first, "card");
    EXPECT_EQ(names[2].first, "mobile_money");
    EXPECT_EQ(app::methodName(names, "card"), ar.methodCard());
    // Without this check a missing Arabic text that fell back to English would pass the line
    // above, since both of its sides come from the same localizations.
    EXPECT_NE(ar.methodCard(), QStringLiteral("Card"));
    EXPECT_EQ(app::methodName(names, "voucher"), QStringLiteral("voucher"));
}

// Amounts come back in hundredths, 12.50 as 1250. 92233720368547758.08 is one hundredth more than
// a signed 64-bit count can hold, so it is the first amount that must be refused for size; the
// twenty nines are too large even before they are scaled.
TEST(TextFormats, TypedMoneyRefusesWhatIsNoAmountInsteadOfFailing)
{
    EXPECT_EQ(app::typedMoney(QStringLiteral("12.50")), 1250);
    EXPECT_EQ(app::typedMoney(QStringLiteral("99999999999999999999")), std::nullopt);
    EXPECT_EQ(app::typedMoney(QStringLiteral("92233720368547758.08")), std::nullopt);
    EXPECT_EQ(app::typedMoney(QStringLiteral("-5")), std::nullopt);
}

TEST(TextFormats, ATotalRowShowsANegativeAmountWithItsMinusInFront)
{
    const app::TotalRow row(QStringLiteral("Discount"), -125000, false);
    EXPECT_EQ(row.amountText(), QStringLiteral("-1,250.00"));
}

// The cart discount's line is one sentence of each language: the word for discount once, and the
// French colon and percent sign after a narrow no-break space.
TEST(TextFormats, TheCartDiscountLineSaysDiscountOnceInItsLanguagesOwnPunctuation)
{
    // The table below refers to these two discounts instead of copying them, so they are named
    // objects that outlive it.
    const core::Discount fivePercent{core::DiscountType::percent, Decimal::parse("5")};
    const core::Discount amount{core::DiscountType::amount, Decimal::parse("250")};
    // An amount discount counts hundredths, so 250 reads 2.50. The expected text goes through the
    // same isolation as the line under test, as the comparison is exact and would also see marks
    // that draw nothing.
    const QString money = app::ltrIsolated(QString::fromStdString(core::formatMoney(250)));
    const struct {
        const char* language;
        const core::Discount& discount;
        QString line;
    } cases[] = {
        {"en", fivePercent, QStringLiteral("Discount on the sale: 5% off")},
        {"en", amount, QStringLiteral("Discount on the sale: ") + money + QStringLiteral(" off")},
        {"fr", fivePercent, QStringLiteral("Remise sur la vente\u202F: 5\u202F%")},
        {"fr", amount, QStringLiteral("Remise sur la vente\u202F: ") + money},
        {"es", fivePercent, QStringLiteral("Descuento en la venta: 5 %")},
        {"ru", fivePercent, QStringLiteral("Скидка на продажу: 5%")},
        {"tr", fivePercent, QStringLiteral("Satışın tamamına indirim: %5")},
        {"zh", amount, QStringLiteral("整单折扣：") + money},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const app::AppLocalizations l =
            app::lookupAppLocalizations(QLocale(QString::fromLatin1(c.language)));
        EXPECT_EQ(app::cartDiscountLine(l, c.discount), c.line);
    }
}

// A discount's amount in a right-to-left sentence reads whole whatever the money's grouping: a
// blank between the groups ("1 250,00") let the groups trade places beside the Arabic word.
TEST(TextFormats, ADiscountsAmountReadsWholeInARightToLeftSentenceInEveryGrouping)
{
    // Each format gives the number of decimals, the decimal mark, the group mark and the group
    // size: 125000 reads 1,250.00 with the first kind of row and 1 250,00 with the second.
    const struct {
        const char* language;
        core::MoneyFormat format;
        const char* amount;
    } cases[] = {
        {"ar", {2, '.', ',', 3}, "1,250.00"},
        {"ar", {2, ',', ' ', 3}, "1 250,00"},
        {"ur", {2, '.', ',', 3}, "1,250.00"},
        {"ur", {2, ',', ' ', 3}, "1 250,00"},
    };
    // The current money format is shared by the whole process. A copy is put back however the test
    // ends, or later tests would format their money with the last row's marks.
    const core::MoneyFormat kept = core::MoneyFormat::current();
    const auto restore = qScopeGuard([&kept] { core::MoneyFormat::replaceCurrent(kept); });
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.amount);
        // Replaced before the label is made, because the amount is written into the label's text
        // with the format current at that time.
        core::MoneyFormat::replaceCurrent(c.format);
        const app::AppLocalizations l =
            app::lookupAppLocalizations(QLocale(QString::fromLatin1(c.language)));
        app::ThemedText shown(
            app::discountLabel(l, {core::DiscountType::amount, Decimal::parse("125000")}),
            app::TextRole::bodyMedium);
        // A lone widget has no right-to-left page around it, so the direction is set by hand
        // before the text is laid out.
        shown.setLayoutDirection(Qt::RightToLeft);
        const QString drawn = drawnLeftToRight(shown);
        // The drawn text is in the order of the glyphs from left to right, so the amount is found
        // only when its groups stand side by side as written. Groups that traded places would read
        // 250,00 1 and not match.
        EXPECT_TRUE(drawn.contains(QString::fromLatin1(c.amount))) << drawn.toStdString();
    }
}

} // namespace
} // namespace pos::test
