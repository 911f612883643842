// Money as int64 minor units: formatting it for people, reading what they type, and the
// process-wide format (currency digits and the language's signs) the screens share.
#pragma once

#include "pos_core/json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos::core {

// How money text looks: the currency's minor-unit digits (0 to 4) and the UI language's
// decimal and grouping signs. The app keeps one process-wide format (apply at start-up and after
// each bootstrap, useLocale on every UI build); the pure functions below also take one explicitly.
struct MoneyFormat {
    int digits = 2;
    char decimal = '.';
    char group = ',';
    // The digits of each group before the last three: 2 in languages that write 1,00,000.
    int outerGroupSize = 3;

    // The currency's "digits" (2 when the object, the key or its value is missing). Digits outside
    // 0 to 4 keep this format's digits. Throws TypeError when "digits" is not an integer or
    // "code" is not text.
    MoneyFormat withCurrency(const Json& currency) const;
    // The locale's number symbols, looked up by full name ("pt_BR") and then by language ("pt").
    MoneyFormat withLocale(std::string_view locale) const;

    bool operator==(const MoneyFormat&) const = default;

    // The process-wide format, read and written on the UI thread only.
    static const MoneyFormat& current();
    static void replaceCurrent(const MoneyFormat& format);
    static void apply(const Json& currency);
    static void useLocale(std::string_view locale);
};

// Minor units as text: "-" for negative amounts, grouped whole units, then the decimal sign and
// exactly `digits` minor digits. No currency sign.
std::string formatMoney(std::int64_t amount, const MoneyFormat& format);
std::string formatMoney(std::int64_t amount);

// Text typed by a person as minor units; none for anything not an unsigned amount with at most
// `digits` decimals. White space around it is ignored; blanks, "," or "." may group the whole
// units (one kind in an amount), only where the language groups them: a first group of one to
// three digits, then threes (or `outerGroupSize`s and a last three). Throws StateError beyond 64
// bits.
std::optional<std::int64_t> parseMoney(std::string_view text, const MoneyFormat& format);
std::optional<std::int64_t> parseMoney(std::string_view text);

// The signs of a typed number read as parseMoney reads them, for every figure a person types:
// the text with "." as its decimal point and without its group signs; none when a sign stands
// out of place. What remains is not checked ("-1" stays "-1").
std::optional<std::string> plainNumber(std::string_view text, const MoneyFormat& format);

} // namespace pos::core
