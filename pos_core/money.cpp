// Formatting and reading money in the language's signs and groups, and the process-wide format.
#include "pos_core/money.h"

#include "pos_core/decimal.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

namespace pos::core {
namespace {

constexpr std::array<std::int64_t, 5> kPow10 = {1, 10, 100, 1000, 10000};

std::int64_t minorUnitFactor(int digits)
{
    if (digits < 0 || digits >= static_cast<int>(kPow10.size()))
        throw ArgumentError("Money digits must be 0 to 4", "digits", std::to_string(digits));
    return kPow10[static_cast<std::size_t>(digits)];
}

std::string grouped(std::uint64_t whole, char group)
{
    const std::string digits = std::to_string(whole);
    std::string text;
    text.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += group;
        text += digits[i];
    }
    return text;
}

// Byte length of the white-space character at text[i] (ASCII and the Unicode spaces, as a
// regular expression's \s sees them), or 0 when there is none.
std::size_t whiteSpaceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned b0 = byte(0);
    if (b0 == ' ' || (b0 >= '\t' && b0 <= '\r'))
        return 1;
    if (b0 == 0xC2 && byte(1) == 0xA0) // U+00A0
        return 2;
    if (b0 == 0xE1 && byte(1) == 0x9A && byte(2) == 0x80) // U+1680
        return 3;
    if (b0 == 0xE2 && byte(1) == 0x80) { // U+2000..U+200A, U+2028, U+2029, U+202F
        const unsigned b2 = byte(2);
        return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
    }
    if (b0 == 0xE2 && byte(1) == 0x81 && byte(2) == 0x9F) // U+205F
        return 3;
    if (b0 == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) // U+3000
        return 3;
    if (b0 == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) // U+FEFF
        return 3;
    return 0;
}

// The text with the white space around it dropped and each run of white space inside it as one
// blank.
std::string withSingleBlanks(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool blank = false;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t skip = whiteSpaceLength(text, i); skip > 0) {
            blank = !result.empty();
            i += skip;
            continue;
        }
        if (blank)
            result += ' ';
        blank = false;
        result += text[i++];
    }
    return result;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether groups of these sizes, first to last, stand where the language puts its group signs.
bool groupsStandInPlace(const std::vector<std::size_t>& sizes, int outerGroupSize)
{
    if (sizes.size() < 2)
        return true;
    const auto allAre = [&](std::size_t from, std::size_t to, std::size_t size) {
        return std::all_of(sizes.begin() + static_cast<std::ptrdiff_t>(from),
                           sizes.begin() + static_cast<std::ptrdiff_t>(to),
                           [size](std::size_t s) { return s == size; });
    };
    const std::size_t first = sizes.front();
    const std::size_t last = sizes.size() - 1;
    if (first >= 1 && first <= 3 && allAre(1, sizes.size(), 3))
        return true;
    const auto outer = static_cast<std::size_t>(outerGroupSize);
    return first >= 1 && first <= outer && allAre(1, last, outer) && sizes.back() == 3;
}

// The whole units' digits without their group signs; none when a sign stands out of place or
// two kinds of sign group them. Anything else is left for isPlainAmount to refuse.
std::optional<std::string> ungrouped(std::string_view whole, char groupSign, int outerGroupSize)
{
    std::string digits;
    std::vector<std::size_t> sizes{0};
    char used = 0;
    for (const char c : whole) {
        if (c != groupSign && c != ' ') {
            digits += c;
            ++sizes.back();
            continue;
        }
        if (sizes.back() == 0 || (used != 0 && c != used))
            return std::nullopt;
        used = c;
        sizes.push_back(0);
    }
    if (sizes.back() == 0 && sizes.size() > 1)
        return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), isDigit))
        return digits;
    if (!groupsStandInPlace(sizes, outerGroupSize))
        return std::nullopt;
    return digits;
}

// The amount with "." as its decimal point and no group signs; none when its signs are out of
// place. Either sign may group: with a "," decimal sign and a "," in the text, "." groups;
// otherwise "," groups and "." is the decimal point.
std::optional<std::string> plainAmountOf(std::string_view typed, const MoneyFormat& format)
{
    const std::string text = withSingleBlanks(typed);
    const bool commaIsDecimal = format.decimal == ',' && text.find(',') != std::string::npos;
    const char decimalSign = commaIsDecimal ? ',' : '.';
    const std::size_t point = text.find(decimalSign);
    const std::string_view all(text);
    const auto whole =
        ungrouped(all.substr(0, point), commaIsDecimal ? '.' : ',', format.outerGroupSize);
    if (!whole)
        return std::nullopt;
    if (point == std::string::npos)
        return whole;
    return *whole + '.' + std::string(all.substr(point + 1));
}

bool isPlainAmount(std::string_view text, int digits)
{
    // Iterators rather than find(): GCC 12 warns falsely (stringop-overread) on the inlined
    // memchr of string_view::find here.
    const auto point = std::find(text.begin(), text.end(), '.');
    const std::string_view whole(text.begin(), point);
    if (whole.empty() || !std::all_of(whole.begin(), whole.end(), isDigit))
        return false;
    if (point == text.end())
        return true;
    const std::string_view fraction(point + 1, text.end());
    return !fraction.empty() && fraction.size() <= static_cast<std::size_t>(digits) &&
        std::all_of(fraction.begin(), fraction.end(), isDigit);
}

bool hasLocaleData(const std::string& name)
{
    static const std::set<std::string> available = [] {
        std::set<std::string> names;
        int32_t count = 0;
        const icu::Locale* locales = icu::Locale::getAvailableLocales(count);
        for (int32_t i = 0; i < count; ++i)
            names.insert(locales[i].getName());
        return names;
    }();
    return !name.empty() && available.count(name) > 0;
}

// The locale data to read: the full name when the data has it, else the language alone. Asked
// for a locale it lacks, ICU would answer with the process's default locale, so that case is
// settled here.
std::optional<icu::Locale> localeWithData(std::string_view locale)
{
    std::string name(locale);
    std::replace(name.begin(), name.end(), '-', '_');
    const icu::Locale full(name.c_str());
    if (hasLocaleData(full.getName()))
        return full;
    if (hasLocaleData(full.getLanguage()))
        return icu::Locale(full.getLanguage());
    return std::nullopt;
}

// The decimal and grouping signs of the locale; "." and "," when the data has none.
std::pair<std::u16string, std::u16string> localeSigns(std::string_view locale)
{
    const std::pair<std::u16string, std::u16string> none{u".", u","};
    std::optional<icu::Locale> icuLocale = localeWithData(locale);
    if (!icuLocale)
        return none;
    UErrorCode status = U_ZERO_ERROR;
    // Money is written with ASCII digits, so the signs come from the Latin-digit symbols.
    icuLocale->setKeywordValue("numbers", "latn", status);
    const icu::DecimalFormatSymbols symbols(*icuLocale, status);
    if (U_FAILURE(status))
        return none;
    const auto text = [&](icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
        const icu::UnicodeString& s = symbols.getConstSymbol(which);
        return std::u16string(s.getBuffer(), static_cast<std::size_t>(s.length()));
    };
    return {text(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol),
            text(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol)};
}

// The size of the groups before the last one in the locale's way of writing numbers: 2 where
// it writes 1,00,000, else 3.
int outerGroupSizeOf(std::string_view locale)
{
    std::optional<icu::Locale> icuLocale = localeWithData(locale);
    if (!icuLocale)
        return 3;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(*icuLocale, status));
    const auto* decimal = dynamic_cast<const icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || !decimal)
        return 3;
    const int32_t outer = decimal->getSecondaryGroupingSize();
    return outer == 2 ? 2 : 3;
}

std::optional<int> supportedDigits(const Json& digits)
{
    const bool inRange = digits.is_number_unsigned()
        ? digits.get<std::uint64_t>() < kPow10.size()
        : digits.get<std::int64_t>() >= 0 && digits.get<std::int64_t>() < std::ssize(kPow10);
    return inRange ? std::optional<int>(digits.get<int>()) : std::nullopt;
}

MoneyFormat& processFormat()
{
    static MoneyFormat format;
    return format;
}

} // namespace

MoneyFormat MoneyFormat::withCurrency(const Json& currency) const
{
    MoneyFormat changed = *this;
    changed.digits = 2;
    if (currency.is_null())
        return changed;
    if (!currency.is_object())
        throw TypeError("The currency is not an object");
    const auto code = currency.find("code");
    if (code != currency.end() && !code->is_null() && !code->is_string())
        throw TypeError("The currency's \"code\" is not text");
    const auto digitsValue = currency.find("digits");
    if (digitsValue == currency.end() || digitsValue->is_null())
        return changed;
    if (!digitsValue->is_number_integer())
        throw TypeError("The currency's \"digits\" is not an integer");
    // Only 0 to 4 minor digits have a power of ten; anything else keeps the format as it is.
    const auto supported = supportedDigits(*digitsValue);
    if (!supported)
        return *this;
    changed.digits = *supported;
    return changed;
}

MoneyFormat MoneyFormat::withLocale(std::string_view locale) const
{
    const auto [localeDecimal, localeGroup] = localeSigns(locale);
    const char decimalSign = localeDecimal == u"," ? ',' : '.';
    char groupSign = decimalSign == ',' ? ' ' : ',';
    if ((localeGroup == u"," || localeGroup == u".") && localeGroup[0] != decimalSign)
        groupSign = static_cast<char>(localeGroup[0]);
    return {digits, decimalSign, groupSign, outerGroupSizeOf(locale)};
}

const MoneyFormat& MoneyFormat::current()
{
    return processFormat();
}

void MoneyFormat::replaceCurrent(const MoneyFormat& format)
{
    processFormat() = format;
}

void MoneyFormat::apply(const Json& currency)
{
    replaceCurrent(current().withCurrency(currency));
}

void MoneyFormat::useLocale(std::string_view locale)
{
    replaceCurrent(current().withLocale(locale));
}

std::string formatMoney(std::int64_t amount, const MoneyFormat& format)
{
    const auto factor = static_cast<std::uint64_t>(minorUnitFactor(format.digits));
    // The magnitude in unsigned arithmetic, so the most negative amount has one too.
    const std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::string text = amount < 0 ? "-" : "";
    text += grouped(magnitude / factor, format.group);
    if (format.digits > 0) {
        const std::string minor = std::to_string(magnitude % factor);
        text += format.decimal;
        text.append(static_cast<std::size_t>(format.digits) - minor.size(), '0');
        text += minor;
    }
    return text;
}

std::string formatMoney(std::int64_t amount)
{
    return formatMoney(amount, MoneyFormat::current());
}

std::optional<std::string> plainNumber(std::string_view text, const MoneyFormat& format)
{
    return plainAmountOf(text, format);
}

std::optional<std::int64_t> parseMoney(std::string_view text, const MoneyFormat& format)
{
    const std::int64_t factor = minorUnitFactor(format.digits);
    const std::optional<std::string> plain = plainNumber(text, format);
    if (!plain || !isPlainAmount(*plain, format.digits))
        return std::nullopt;
    return Decimal::parse(*plain).multiply(Decimal::fromInt(factor), 0).toInt();
}

std::optional<std::int64_t> parseMoney(std::string_view text)
{
    return parseMoney(text, MoneyFormat::current());
}

} // namespace pos::core
