#include "pos_app/data/sql_value.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace pos::app {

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
    const auto ms = value.time_since_epoch().count();
    const std::int64_t millis = ((ms % 1000) + 1000) % 1000;
    const std::time_t seconds = static_cast<std::time_t>((ms - millis) / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ",
                  parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec, static_cast<int>(millis));
    return buffer;
}

std::string SqlTraits<std::string>::fromSql(const SqlValue& value)
{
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
        if (error == std::errc() && end == text->data() + text->size())
            return result;
        throw std::runtime_error("not an integer: " + *text);
    }
    throw std::runtime_error("a NULL value where an integer is required");
}

} // namespace pos::app
