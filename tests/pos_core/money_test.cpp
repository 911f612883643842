#include "pos_core/errors.h"
#include "pos_core/json.h"
#include "pos_core/money.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/locid.h>

namespace pos::core {
namespace {

const MoneyFormat kPointComma{2, '.', ','};
const MoneyFormat kCommaPoint{2, ',', '.'};
const MoneyFormat kCommaBlank{2, ',', ' '};
const MoneyFormat kNoDigits{0, '.', ','};
const MoneyFormat kThreeDigits{3, '.', ','};

TEST(MoneyText, FormatsWithTheCurrencyDigitsAndLocaleSigns)
{
    struct Case {
        MoneyFormat format;
        std::int64_t amount;
        const char* text;
    };
    const Case cases[] = {
        {kPointComma, 876543, "8,765.43"},
        {kPointComma, -5, "-0.05"},
        {kPointComma, 0, "0.00"},
        {kPointComma, 98765432, "987,654.32"},
        {kPointComma, 999, "9.99"},
        {kPointComma, -100000, "-1,000.00"},
        {kPointComma, INT64_MAX, "92,233,720,368,547,758.07"},
        {kPointComma, INT64_MIN, "-92,233,720,368,547,758.08"},
        {kCommaPoint, 987654321, "9.876.543,21"},
        {kCommaBlank, 987654321, "9 876 543,21"},
        {kNoDigits, 1500, "1,500"},
        {kNoDigits, INT64_MIN, "-9,223,372,036,854,775,808"},
        {kThreeDigits, 1500, "1.500"},
        {MoneyFormat{4, '.', ','}, 12345, "1.2345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatMoney(c.amount, c.format), c.text);
    }
}

TEST(MoneyText, ReadsWhatPeopleType)
{
    struct Case {
        MoneyFormat format;
        const char* text;
        std::optional<std::int64_t> amount;
    };
    const Case cases[] = {
        {kPointComma, "12.5", 1250},
        {kPointComma, "8,765.43", 876543},
        {kPointComma, "12,50", std::nullopt},
        {kPointComma, " 8 765.4 ", 876540},
        {kPointComma,
         "8\xc2\xa0"
         "765.4\t",
         876540}, // no-break space
        {kPointComma,
         "8\xe2\x80\xaf"
         "765.4",
         876540}, // narrow no-break space
        {kPointComma, "0", 0},
        {kPointComma, "92233720368547758.07", INT64_MAX},
        {kPointComma, "5.123", std::nullopt},
        {kPointComma, "5.", std::nullopt},
        {kPointComma, ".5", std::nullopt},
        {kPointComma, "-5", std::nullopt},
        {kPointComma, "+5", std::nullopt},
        {kPointComma, "1e3", std::nullopt},
        {kPointComma, "", std::nullopt},
        {kPointComma, "$5", std::nullopt},
        {kPointComma, "\xd9\xa5", std::nullopt}, // an Arabic-Indic five
        {kCommaPoint, "8.765,43", 876543},
        {kCommaPoint, "12.50", 1250},
        {kCommaPoint, "1,2,3", std::nullopt},
        {kCommaBlank, "9 876 543,21", 987654321},
        {kNoDigits, "12", 12},
        {kNoDigits, "12.5", std::nullopt},
        {kNoDigits, "1,500", 1500},
        {kThreeDigits, "1.5", 1500},
        {kThreeDigits, "1.5005", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseMoney(c.text, c.format), c.amount);
    }
    EXPECT_THROW(parseMoney("92233720368547758.08", kPointComma), StateError);
}

// Group signs stand only where the language groups its digits: a sign between digits anywhere
// else is a slip of the hand (a group of two is the decimals of another language), not an amount
// to take at a hundred times its size. Each language's own form is read as before.
TEST(MoneyText, RefusesGroupSignsOutOfPlaceInEveryLanguage)
{
    struct Case {
        const char* locale;
        const char* text;
        std::optional<std::int64_t> amount;
    };
    const Case cases[] = {
        {"en", "8,765.43", 876543},
        {"en", "1,234,567", 123456700},
        {"en", "1 234 567.5", 123456750},
        {"en", "12.5", 1250},
        {"en", "12,3,4", std::nullopt},
        {"en", "12,50", std::nullopt},
        {"en", "1,2345", std::nullopt},
        {"en", "1234,567", std::nullopt},
        {"en", ",123", std::nullopt},
        {"en", "123,", std::nullopt},
        {"en", "1,,234", std::nullopt},
        {"en", "1,234.5,6", std::nullopt},
        {"en", "1 2 3", std::nullopt},
        {"en", "1.2 5", std::nullopt},
        {"en", "1,234 567", std::nullopt},
        {"en", "12,34,567", std::nullopt}, // Indian groups are not English ones
        {"fr",
         "9\xe2\x80\xaf"
         "876\xe2\x80\xaf"
         "543,21",
         987654321}, // narrow no-break spaces, as French writes them
        {"fr", "9 876 543,21", 987654321},
        {"fr", "1.234,5", 123450},
        {"fr", "12,5", 1250},
        {"fr", "12.50", 1250},
        {"fr", "98 76,5", std::nullopt},
        {"fr", "1 2,5", std::nullopt},
        {"fr", "1,2,3", std::nullopt},
        {"de", "8.765,43", 876543},
        {"de", "1.234.567,00", 123456700},
        {"de", "12.50", 1250},
        {"de", "12,5", 1250},
        {"de", "1.23,5", std::nullopt},
        {"de", "12.34.567,00", std::nullopt},
        {"de", "1,234,5", std::nullopt},
        {"ar", "8,765.43", 876543},
        {"ar", "12.5", 1250},
        {"ar", "12,3,4", std::nullopt},
        {"ar", "\xd9\xa1\xd9\xa2", std::nullopt}, // Arabic-Indic twelve
        {"ar",
         "1\xd9\xac"
         "234",
         std::nullopt}, // the Arabic group sign
        {"hi", "1,00,000.50", 10000050},
        {"hi", "12,34,56,789", 123456789 * 100LL},
        {"hi", "100,000.50", 10000050}, // as the till shows amounts, in threes
        {"hi", "1,000,00", std::nullopt},
        {"hi", "1,00,0000", std::nullopt},
        {"hi", "123,45,678", std::nullopt},
        {"hi", "1,0,00,000", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        EXPECT_EQ(parseMoney(c.text, MoneyFormat{}.withLocale(c.locale)), c.amount);
    }
}

TEST(MoneyCurrency, TakesDigitsFromTheCurrencyObject)
{
    const MoneyFormat before{3, ',', '.'};
    struct Case {
        const char* currency;
        int digits;
    };
    const Case cases[] = {
        {"null", 2},
        {"{}", 2},
        {R"({"digits": null})", 2},
        {R"({"code": "JPY", "digits": 0})", 0},
        {R"({"code": null, "digits": 4})", 4},
        // Only 0 to 4 digits can be written; anything else keeps the format as it was.
        {R"({"digits": 5})", 3},
        {R"({"digits": -1})", 3},
        {R"({"digits": 18446744073709551615})", 3},
        {R"({"digits": -9223372036854775808})", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.currency);
        const MoneyFormat after = before.withCurrency(Json::parse(c.currency));
        EXPECT_EQ(after, (MoneyFormat{c.digits, ',', '.'}));
    }
    const char* wrongTypes[] = {R"({"digits": "2"})", R"({"digits": 2.0})", R"({"code": 978})",
                                R"("EUR")"};
    for (const char* currency : wrongTypes) {
        SCOPED_TRACE(currency);
        EXPECT_THROW(before.withCurrency(Json::parse(currency)), TypeError);
    }
}

TEST(MoneyLocale, TakesSignsFromTheLocaleData)
{
    struct Case {
        const char* locale;
        char decimal;
        char group;
    };
    const Case cases[] = {
        {"en", '.', ','},    {"de", ',', '.'}, {"pt_BR", ',', '.'},
        {"pt-BR", ',', '.'}, {"fr", ',', ' '}, // groups with a narrow no-break space
        {"ru", ',', ' '},                      // groups with a no-break space
        {"de_CH", '.', ','},                   // groups with an apostrophe
        {"es_MX", '.', ','},                   // the full name wins over the language...
        {"es_ZZ", ',', '.'}, // ...and the language serves when the full name has nothing
        {"ar", '.', ','},    {"zz", '.', ','}, {"", '.', ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const MoneyFormat format = MoneyFormat{0, '?', '?'}.withLocale(c.locale);
        EXPECT_EQ(format, (MoneyFormat{0, c.decimal, c.group}));
    }
}

// ICU answers a locale it has no data for with the process's default locale; the signs must not
// depend on the environment the till was started in.
TEST(MoneyLocale, UnknownLocaleIgnoresTheProcessDefault)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale saved = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("de"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const MoneyFormat unknown = MoneyFormat{}.withLocale("zz");
    const MoneyFormat english = MoneyFormat{}.withLocale("en");
    icu::Locale::setDefault(saved, status);
    EXPECT_EQ(unknown, (MoneyFormat{2, '.', ','}));
    EXPECT_EQ(english, (MoneyFormat{2, '.', ','}));
}

class ProcessMoneyFormat : public ::testing::Test {
protected:
    void SetUp() override { MoneyFormat::replaceCurrent(MoneyFormat{}); }
    void TearDown() override { MoneyFormat::replaceCurrent(m_saved); }

    MoneyFormat m_saved = MoneyFormat::current();
};

TEST_F(ProcessMoneyFormat, ApplyAndUseLocaleEachChangeTheirOwnSettings)
{
    MoneyFormat::useLocale("de");
    MoneyFormat::apply(Json::parse(R"({"code": "XAF", "digits": 0})"));
    EXPECT_EQ(formatMoney(1234567), "1.234.567");
    EXPECT_EQ(parseMoney("1 234 567"), 1234567);
    // Without a "," in the text, "." is the decimal point even here, so grouped text is refused.
    EXPECT_EQ(parseMoney("1.234.567"), std::nullopt);

    MoneyFormat::apply(Json::parse(R"({"digits": 9})"));
    EXPECT_EQ(MoneyFormat::current().digits, 0);
    EXPECT_THROW(MoneyFormat::apply(Json::parse(R"({"digits": "3"})")), TypeError);
    EXPECT_EQ(MoneyFormat::current(), (MoneyFormat{0, ',', '.'}));

    MoneyFormat::useLocale("en");
    MoneyFormat::apply(nullptr);
    EXPECT_EQ(formatMoney(-876543), "-8,765.43");
}

} // namespace
} // namespace pos::core
