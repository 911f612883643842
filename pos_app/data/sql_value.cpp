// The conversions of text, integer and date-time columns to and from SQLite's values.
#include "pos_app/data/sql_value.h"

#include "pos_app/platform/utc_text.h"

#include <charconv>
#include <stdexcept>

namespace pos::app {

// Readers take an integer or its text form and convert between the two, while NULL throws instead
// of becoming a default. Date-times are read through the integer conversion as whole seconds from
// 1970, so decimal text works for them too.
std::string sqlValueText(const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    return "null";
}

std::string formatDateTime(DateTime value)
{
    return utcText(value);
}

std::string SqlTraits<std::string>::fromSql(const SqlValue& value)
{
    // Tested first because sqlValueText would turn NULL into the word "null", which could pass for
    // stored text.
    if (isNull(value))
        throw std::runtime_error("a NULL value where text is required");
    return sqlValueText(value);
}

std::int64_t SqlTraits<std::int64_t>::fromSql(const SqlValue& value)
{
    if (const auto* number = std::get_if<std::int64_t>(&value))
        return *number;
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::int64_t result = 0;
        const auto [end, error] =
            std::from_chars(text->data(), text->data() + text->size(), result);
        // from_chars stops at the first character it can't use, so "12x" parses as 12 and only the
        // end test rejects it; empty or overflowing text sets the error.
        if (error == std::errc() && end == text->data() + text->size())
            return result;
        throw std::runtime_error("not an integer: " + *text);
    }
    throw std::runtime_error("a NULL value where an integer is required");
}

DateTime SqlTraits<DateTime>::fromSql(const SqlValue& value)
{
    constexpr std::int64_t firstSecond = -62'167'219'200; // 0000-01-01T00:00:00Z
    constexpr std::int64_t lastSecond = 253'402'300'799;  // 9999-12-31T23:59:59Z
    const std::int64_t seconds = SqlTraits<std::int64_t>::fromSql(value);
    // Both bounds are themselves accepted; a count in milliseconds such as 1'700'000'000'000 lies
    // above the last second and throws.
    if (seconds < firstSecond || seconds > lastSecond)
        throw std::runtime_error("a time outside the years 0 to 9999: " + std::to_string(seconds));
    return DateTime(std::chrono::seconds(seconds));
}

} // namespace pos::app
