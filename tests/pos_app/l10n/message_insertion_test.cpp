// Parameters are inserted unchanged and numbers as plain digits, whatever the language.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/app_localizations_en.h"
#include "pos_app/l10n/app_localizations_es.h"
#include "pos_app/l10n/app_localizations_fr.h"
#include "pos_app/l10n/app_localizations_hi.h"
#include "pos_app/l10n/app_localizations_tr.h"
#include "pos_app/l10n/app_localizations_zh.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::AppLocalizationsEn;

TEST(MessageInsertion, KeepsTextArgumentsAsGiven)
{
    const AppLocalizationsEn en;
    struct Case {
        QString actual;
        const char16_t* expected;
    };
    // The `returnDone` row gives "{method}" as the amount and "Cash" as the method. Filling the
    // placeholders one after another over the whole text would give "Refund Cash by Cash"; the
    // expected text keeps the braces of the inserted value.
    const Case cases[] = {
        {en.cartTitle(), u"Current sale"},
        {en.navSearchEmpty(u"ab "), u"Nothing matches “ab ”."},
        {en.pay(u" {total} "), u"Pay  {total} "}, // inserted text is never read again
        {en.pay(u""), u"Pay "},
        {en.customerDisplayQuantity(u""), u"Quantity "},
        {en.unknownBarcode(u"00123"), u"No product has the barcode 00123."},
        {en.returnDone({.number = u"R-1", .amount = u"{method}", .method = u"Cash"}),
         u"Return R-1 recorded. Refund {method} by Cash."},
        {en.accReconcileFigures(
             {.statement = u"100.00", .ticked = u"95.00", .difference = u"5.00"}),
         u"Statement 100.00 · Ticked 95.00 · Difference 5.00"},
        {en.catImportResult({.status = u"Done", .imported = u"12", .refused = u"3"}),
         u"Done: 12 imported, 3 refused"},
        {en.syncOfflineWorks(48),
         u"Selling, returns, voids, held sales, quotations, shifts, cash in and out and receipts. "
         u"They are stored encrypted on this device and sent once the connection returns; after "
         u"48 hours without a sync the till stops selling until it connects."},
        {en.saleSubtitle({.registerName = u"Front", .date = u"2026-01-02", .time = u"09:30"}),
         u"Front · 2026-01-02 09:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, QStringView(c.expected));
}

TEST(MessageInsertion, WritesWholeNumbersAsPlainDigits)
{
    const AppLocalizationsEn en;
    EXPECT_EQ(en.syncHeld(-3), u"-3 held for review");
    EXPECT_EQ(en.syncPending(1500), u"1500 to sync");
    // The lowest 64-bit value has no positive counterpart in its type, so writing a minus sign and
    // then the negated number would overflow.
    EXPECT_EQ(en.syncPending(INT64_MIN), u"-9223372036854775808 to sync");
    // French usage groups thousands, but the digits are expected without separators here too.
    EXPECT_EQ(app::AppLocalizationsFr().syncPending(1'234'567), u"1234567 à synchroniser");
}

TEST(MessageInsertion, TranslationsPlaceParametersInTheirOwnOrder)
{
    // The arguments are declared as number, amount, method, while the Chinese sentence names the
    // method before the amount. Each value must follow its name, not its position.
    EXPECT_EQ(app::AppLocalizationsZh().returnDone(
                  {.number = u"R-7", .amount = u"12.50", .method = u"现金"}),
              u"退货 R-7 已记录。已通过现金退款 12.50。");
    // Takes the base type, so the same two arguments go through every catalogue compared below.
    // Hindi and Turkish put the units before the pack.
    const auto box = [](const app::AppLocalizations& l) {
        return l.packLabel({.pack = u"Box", .units = u"12"});
    };
    EXPECT_EQ(box(AppLocalizationsEn()), u"Box of 12");
    EXPECT_EQ(box(app::AppLocalizationsHi()), u"12 का Box");
    EXPECT_EQ(box(app::AppLocalizationsTr()), u"12 adetlik Box");
    EXPECT_EQ(box(app::AppLocalizationsZh()), u"Box（12 件装）");
    // The narrow no-break space before the question mark is part of the French text; an ordinary
    // space there would fail the comparison.
    EXPECT_EQ(app::AppLocalizationsFr().catDeleteNamed(u"Tablets"), u"Supprimer Tablets\u202F?");
}

// Named arguments make a swapped, misnamed or missing argument a compile error: a member has no
// default, and designated initializers must follow the declared order.
template <typename Args>
concept ReconcileArgs = requires(const AppLocalizationsEn& l, Args args)
{
    // Never run: the concept only asks whether this call compiles with the given argument type.
    l.accReconcileFigures(args);
};
static_assert(ReconcileArgs<app::AppLocalizations::AccReconcileFiguresArgs>);
// If the struct could be built from nothing, a call that leaves out a figure would compile and
// show a gap in the sentence.
static_assert(!std::is_default_constructible_v<app::AppLocalizations::AccReconcileFiguresArgs>);
// A narrow string does not state its encoding, so text has to arrive as UTF-16.
static_assert(!std::is_constructible_v<app::TextArg, const char*>);
// Refusing a double keeps a fraction from being cut down to a whole count without notice.
static_assert(!std::is_constructible_v<app::CountArg, double>);

} // namespace
} // namespace pos::test
