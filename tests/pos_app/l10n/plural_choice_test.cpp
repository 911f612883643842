// Plural choice: exact 0, 1 and 2 first, then the language's CLDR category with its fallbacks.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/app_localizations_ar.h"
#include "pos_app/l10n/app_localizations_en.h"
#include "pos_app/l10n/app_localizations_fr.h"
#include "pos_app/l10n/app_localizations_hi.h"
#include "pos_app/l10n/app_localizations_pt.h"
#include "pos_app/l10n/app_localizations_ru.h"
#include "pos_app/l10n/app_localizations_zh.h"
#include "pos_app/l10n/plural_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace pos::test {
namespace {

using app::choosePluralForm;
using app::formBit;
using app::pluralCategory;
using app::PluralCategory;
using app::PluralForms;
using C = PluralCategory;

// Builds the set of forms a message offers, one bit per category. The form `other` is put in
// whatever the caller lists, so the choice has something to end on: forms({C::one}) holds one and
// other.
constexpr PluralForms forms(std::initializer_list<C> categories)
{
    PluralForms given = formBit(C::other);
    for (const C category : categories)
        given |= formBit(category);
    return given;
}

// The form a message with `given` forms shows for `count` in `language`.
C formFor(std::string_view language, std::int64_t count, PluralForms given)
{
    // Works in two steps: the language turns the count into a category, then the choice looks for
    // that category among the given forms. The count is passed on as well, because exactly 0, 1 or
    // 2 can pick a form before the category is considered.
    return choosePluralForm(count, pluralCategory(language, count), given);
}

TEST(PluralChoice, FollowsExactCountsThenCategoriesThenFallbacks)
{
    // Each set leaves out what its rows need missing. `arabic` has no zero form, so a count of 0
    // has to end at other, and `arabicWithoutTwo` forces the fallback for a count of 2.
    const PluralForms oneOther = forms({C::one});
    const PluralForms russian = forms({C::one, C::few, C::many});
    const PluralForms arabic = forms({C::one, C::two, C::few, C::many});
    const PluralForms arabicWithoutTwo = forms({C::one, C::few, C::many});
    struct Case {
        const char* language;
        std::int64_t count;
        PluralForms given;
        C expected;
    };
    // Traced for Arabic 2: with `arabic` the two form matches at once. With `arabicWithoutTwo`
    // neither the exact count nor the category two finds a form, so few is taken. With `oneOther`
    // few is missing as well, which leaves other. In the same way a French million is many only
    // where the message has that form.
    const Case cases[] = {
        {"en", 1, oneOther, C::one},
        {"en", 0, oneOther, C::other},
        {"en", 2, oneOther, C::other},
        {"en", 0, forms({C::zero, C::one}), C::zero}, // a zero form wins in any language
        {"en", 2, forms({C::two}), C::two},           // so does a two form for exactly 2
        {"ru", 1, russian, C::one},
        {"ru", 21, russian, C::one},
        {"ru", 101, russian, C::one},
        {"ru", 2, russian, C::few},
        {"ru", 4, russian, C::few},
        {"ru", 22, russian, C::few},
        {"ru", 104, russian, C::few},
        {"ru", 0, russian, C::many},
        {"ru", 5, russian, C::many},
        {"ru", 11, russian, C::many},
        {"ru", 12, russian, C::many},
        {"ru", 14, russian, C::many},
        {"ru", 111, russian, C::many},
        {"ru", 5, forms({C::one, C::few}), C::other}, // no many form
        {"ar", 0, arabic, C::other},                  // category zero without a zero form
        {"ar", 2, arabic, C::two},
        {"ar", 2, arabicWithoutTwo, C::few}, // two falls back to few
        {"ar", 2, oneOther, C::other},       // ... then to other
        {"ar", 103, arabic, C::few},
        {"ar", 111, arabic, C::many},
        {"ar", 100, arabic, C::other},
        {"ar", 102, arabic, C::other},
        {"fr", 0, oneOther, C::one},
        {"hi", 0, oneOther, C::one},
        {"pt", 0, oneOther, C::other}, // Portugal's rules: 0 is other, unlike French and Hindi
        {"pt", 1, oneOther, C::one},
        {"pt", 2, oneOther, C::other},
        {"pt", 3'000'000, forms({C::one, C::many}), C::many},
        {"fr", 1'000'000, forms({C::one, C::many}), C::many},
        {"fr", 1'000'000, oneOther, C::other},
        {"es", 2'000'000, forms({C::one, C::many}), C::many},
        {"zh", 1, oneOther, C::one}, // the exact count, though Chinese has no one category
        {"zh", 21, oneOther, C::other},
        {"zh", 0, oneOther, C::other},
    };
    for (const Case& c : cases) {
        // Names the language and count on a failure, since the compared values are bare categories
        // that would not tell which row broke.
        SCOPED_TRACE(testing::Message() << c.language << " " << c.count);
        EXPECT_EQ(formFor(c.language, c.count, c.given), c.expected);
    }
}

// The categories of whole counts, written down independently of ICU.
C expectedCategory(std::string_view language, std::int64_t n)
{
    // Holds for counts from 0 up only: the remainder of a negative number is negative, and the `n
    // <= 2` and `n <= 1` tests below would also catch any negative count. The one caller starts at
    // 0.
    const std::int64_t mod10 = n % 10;
    const std::int64_t mod100 = n % 100;
    // Zero is divisible by a million too, so it is excluded by name; otherwise 0 in Spanish and
    // Portuguese would come out as many instead of other.
    const bool millions = n != 0 && n % 1'000'000 == 0;
    if (language == "ar") {
        // Only the counts 0, 1 and 2 themselves have these categories. 101 and 102 end in the same
        // digits but go on to the rules below, where they become other.
        if (n <= 2)
            return n == 0 ? C::zero : n == 1 ? C::one : C::two;
        // Judged by the last two digits: 103 leaves 3 and is few, like 3 itself, and so is 110.
        if (mod100 >= 3 && mod100 <= 10)
            return C::few;
        // 111 leaves 11 and is many; 100, 101 and 102 leave 0, 1 and 2 and are other.
        return mod100 >= 11 ? C::many : C::other;
    }
    if (language == "en" || language == "ur" || language == "tr")
        return n == 1 ? C::one : C::other;
    if (language == "es")
        return n == 1 ? C::one : millions ? C::many : C::other;
    // French counts 0 with 1, hence `<= 1`, where Spanish above and Portuguese below give 0 the
    // category other.
    if (language == "fr")
        return n <= 1 ? C::one : millions ? C::many : C::other;
    if (language == "pt") // European Portuguese
        return n == 1 ? C::one : millions ? C::many : C::other;
    if (language == "hi")
        return n <= 1 ? C::one : C::other;
    if (language == "ru") {
        // 1, 21 and 101 are one. 11 and 111 also end in 1, but their last two digits are 11, which
        // sends them on to many.
        if (mod10 == 1 && mod100 != 11)
            return C::one;
        // 2 to 4, 22 and 104 are few, while 12, 13 and 14 are kept out by their last two digits
        // and become many.
        if (mod10 >= 2 && mod10 <= 4 && (mod100 < 12 || mod100 > 14))
            return C::few;
        // What remains is 0, the endings 5 to 9 and 0, and 11 to 14. Whole counts never reach
        // other in Russian.
        return C::many;
    }
    // A code without a branch above also lands here, so a new language with plural categories
    // needs its own branch before it joins the loop below.
    return C::other; // zh
}

// Every count is compared, not a sample, so a wrong boundary in either set of rules shows. The
// range includes a million itself because that is the first count to be many in Spanish, French
// and Portuguese.
TEST(PluralChoice, IcuCategoriesMatchTheTableForCountsUpToAMillion)
{
    // The codes are written out here and not taken from supportedLanguages(), so a new language
    // has to be added by hand.
    for (const char* language : {"ar", "en", "es", "fr", "hi", "pt", "ru", "tr", "ur", "zh"}) {
        // Counted per language: after five mismatches the loop leaves this language and goes on to
        // the next, so one wrong rule cannot flood the output or hide the others.
        int mismatches = 0;
        for (std::int64_t n = 0; n <= 1'000'000 && mismatches < 5; ++n) {
            if (pluralCategory(language, n) != expectedCategory(language, n)) {
                ADD_FAILURE() << language << " " << n;
                ++mismatches;
            }
        }
    }
}

TEST(PluralChoice, LargeAndNegativeCountsKeepTheirCategory)
{
    // Counts past what a double holds exactly are judged by their last digits.
    EXPECT_EQ(pluralCategory("ru", 9'007'199'254'740'993), C::few);
    EXPECT_EQ(pluralCategory("ru", INT64_MAX), C::many); // ...807
    // Still a whole multiple of a million, and within the range of a signed 64-bit integer.
    EXPECT_EQ(pluralCategory("fr", 5'000'000'000'000'000'000), C::many);
    // A negative count is judged by its digits without the sign, so the ending 08 gives few. The
    // magnitude of this value does not fit the signed type, which makes it the edge case for
    // dropping the sign.
    EXPECT_EQ(pluralCategory("ar", INT64_MIN), C::few); // ...808
    // Same category as 21.
    EXPECT_EQ(pluralCategory("ru", -21), C::one);
    EXPECT_EQ(pluralCategory("en", -1), C::one);
}

TEST(PluralChoice, GivenFormsOfTheTables)
{
    const app::AppLocalizationsAr ar;
    const app::AppLocalizationsRu ru;
    const app::AppLocalizationsEn en;
    const app::AppLocalizationsZh zh;
    struct Case {
        QString actual;
        const char16_t* expected;
    };
    // These rows go from the member function to the finished text. Arabic `blockedPending` has a
    // sentence of its own for 0, while `shiftReturns` has none and shows 0 with the same noun as
    // 100. Arabic also writes 1 and 2 as words without a digit, so a form need not contain its
    // count.
    const Case cases[] = {
        {ar.blockedPending(0), u"كل ما أنشأه هذا الجهاز وصل إلى الخادم."},
        {ar.shiftReturns(0), u"0 إرجاع"},
        {ar.shiftReturns(1), u"إرجاع واحد"},
        {ar.shiftVoids(2), u"إبطالان"},
        {ar.shiftReturns(3), u"3 إرجاعات"},
        {ar.shiftReturns(11), u"11 إرجاعاً"},
        {ar.shiftReturns(100), u"100 إرجاع"},
        {ar.shiftReturns(103), u"103 إرجاعات"},
        {ar.shiftReturns(111), u"111 إرجاعاً"},
        {ru.shiftReturns(1), u"1 возврат"},
        {ru.shiftVoids(2), u"2 аннулирования"},
        {ru.shiftReturns(5), u"5 возвратов"},
        {ru.shiftReturns(11), u"11 возвратов"},
        {ru.blockedPending(21), u"21 запись ещё ждёт отправки на сервер."},
        {ru.shiftReturns(22), u"22 возврата"},
        {ru.shiftReturns(104), u"104 возврата"},
        {ru.shiftReturns(111), u"111 возвратов"},
        {app::AppLocalizationsFr().shiftReturns(0), u"0 retour"},
        {app::AppLocalizationsPt().shiftReturns(0), u"0 devoluções"},
        {app::AppLocalizationsPt().heldItemsDropped(0),
         u"0 linhas não puderam ser recuperadas porque os produtos já não estão à venda."},
        {app::AppLocalizationsPt().heldItemsDropped(1),
         u"1 linha não pôde ser recuperada porque o produto já não está à venda."},
        {app::AppLocalizationsPt().heldItemsDropped(2),
         u"2 linhas não puderam ser recuperadas porque os produtos já não estão à venda."},
        {app::AppLocalizationsPt().salesSummary({.count = 0, .total = u"0,00"}),
         u"0 vendas · 0,00"},
        {app::AppLocalizationsHi().shiftReturns(0), u"0 वापसी"},
        {app::AppLocalizationsFr().blockedPending(0),
         u"Tout ce que ce poste a fait est arrivé au serveur."},
        {zh.blockedPending(1), u"还有 1 条记录等待到达服务器。"},
        {zh.shiftReturns(1), u"1 笔退货"},
        {en.blockedPending(0), u"Everything this till made has reached the server."},
        {en.blockedPending(2), u"2 records are still waiting to reach the server."},
        {en.blockedPending(1500), u"1500 records are still waiting to reach the server."},
        {en.shiftVoids(1'000'000), u"1000000 voids"},
        {en.cartSummary({.count = 1, .total = u"5.00"}), u"1 line · 5.00"},
        {en.cartSummary({.count = 0, .total = u"0.00"}), u"0 lines · 0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, QStringView(c.expected));
}

// The shift counts and the offline limit read as a speaker of each language says them: Portuguese
// 0 takes the plural, Arabic hours agree with 3 to 10 and with 11 to 99,
// Russian hours take the genitive after "после".
TEST(PluralChoice, ShiftCountsAndOfflineHoursInPortugueseArabicAndRussian)
{
    const app::AppLocalizationsPt pt;
    const app::AppLocalizationsAr ar;
    const app::AppLocalizationsRu ru;
    // Holds the catalogue by reference, so the three catalogues above must outlive the table.
    struct Case {
        const app::AppLocalizations& l;
        std::int64_t count;
        const char16_t* returns;
        const char16_t* voids;
        const char16_t* hours; // the part of syncOfflineWorks that names the limit
    };
    // The same category can need a different noun in each message: Russian 2 is few in both, yet
    // returns read "2 возврата" and hours "2 часов". The forms therefore cannot be shared between
    // messages. The counts 0, 1, 2, 3, 11 and 100 cover all six Arabic categories.
    const Case cases[] = {
        {pt, 0, u"0 devoluções", u"0 anulações", u"após 0 horas sem"},
        {pt, 1, u"1 devolução", u"1 anulação", u"após 1 hora sem"},
        {pt, 2, u"2 devoluções", u"2 anulações", u"após 2 horas sem"},
        {pt, 3, u"3 devoluções", u"3 anulações", u"após 3 horas sem"},
        {pt, 11, u"11 devoluções", u"11 anulações", u"após 11 horas sem"},
        {pt, 100, u"100 devoluções", u"100 anulações", u"após 100 horas sem"},
        {ar, 0, u"0 إرجاع", u"0 إبطال", u"مرور 0 ساعة دون"},
        {ar, 1, u"إرجاع واحد", u"إبطال واحد", u"مرور ساعة واحدة دون"},
        {ar, 2, u"إرجاعان", u"إبطالان", u"مرور ساعتين دون"},
        {ar, 3, u"3 إرجاعات", u"3 إبطالات", u"مرور 3 ساعات دون"},
        {ar, 11, u"11 إرجاعاً", u"11 إبطالاً", u"مرور 11 ساعة دون"},
        {ar, 100, u"100 إرجاع", u"100 إبطال", u"مرور 100 ساعة دون"},
        {ru, 0, u"0 возвратов", u"0 аннулирований", u"после 0 часов без"},
        {ru, 1, u"1 возврат", u"1 аннулирование", u"после 1 часа без"},
        {ru, 2, u"2 возврата", u"2 аннулирования", u"после 2 часов без"},
        {ru, 3, u"3 возврата", u"3 аннулирования", u"после 3 часов без"},
        {ru, 11, u"11 возвратов", u"11 аннулирований", u"после 11 часов без"},
        {ru, 100, u"100 возвратов", u"100 аннулирований", u"после 100 часов без"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l.localeName().toStdString() + " " + std::to_string(c.count));
        EXPECT_EQ(c.l.shiftReturns(c.count), QStringView(c.returns));
        EXPECT_EQ(c.l.shiftVoids(c.count), QStringView(c.voids));
        const QString works = c.l.syncOfflineWorks(c.count);
        // Looks for a fragment because the limit sits inside a long text. Each fragment includes
        // the word after the hours, so "após 1 hora sem" cannot match a text that wrongly says "1
        // horas sem".
        EXPECT_TRUE(works.contains(QStringView(c.hours))) << works.toStdString();
    }
}

} // namespace
} // namespace pos::test
