// Parameters are inserted unchanged and numbers as plain digits, whatever the language.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/app_localizations_en.h"
#include "pos_app/l10n/app_localizations_hi.h"
#include "pos_app/l10n/app_localizations_zh.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

using app::AppLocalizationsEn;

TEST(MessageInsertion, KeepsTextArgumentsAsGiven)
{
    const AppLocalizationsEn en;
    EXPECT_EQ(en.cartTitle(), u"Current sale");
    EXPECT_EQ(en.navSearchEmpty(u"ab "), u"Nothing matches “ab ”.");
    EXPECT_EQ(en.pay(u"{total}"), u"Pay {total}");
    EXPECT_EQ(en.customerDisplayQuantity(u""), u"Quantity ");
    EXPECT_EQ(en.returnDone({.number = u"R-1", .amount = u"5.00", .method = u"Cash"}),
              u"Return R-1 recorded. Refund 5.00 by Cash.");
}

} // namespace
} // namespace pos::test
