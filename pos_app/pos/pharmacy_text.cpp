// The pharmacy lists' checks of ids, texts of a bounded length and times with a zone.
#include "pos_app/pos/pharmacy_text.h"

#include "pos_app/pos/catalog_query.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <regex>

namespace pos::app::pharmacy_text {

// Letters of either case pass, so two ids that differ only in case are both valid here; callers
// bring them to one case with lowerCase before comparing.
bool isId(const Json& value)
{
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    return text.size() == 26 &&
        std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Both bounds are inclusive, and a value that is not a string fails whatever the bounds.
bool isTextOfLength(const Json& value, std::size_t first, std::size_t last)
{
    if (!value.is_string())
        return false;
    const std::size_t length = characterCount(value.get_ref<const std::string&>());
    return length >= first && length <= last;
}

std::optional<DateTime> zonedTime(const Json& value)
{
    if (!value.is_string())
        return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    // The colon and the end anchor keep a bare date such as 2024-05-01 from passing its last part
    // off as an offset.
    static const std::regex offset("[+-]\\d{2}:\\d{2}$");
    if (!(text.ends_with('Z') || std::regex_search(text, offset)))
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // Milliseconds since the epoch count in UTC, so 10:00+02:00 comes out as 08:00.
    return DateTime(std::chrono::milliseconds(parsed.toMSecsSinceEpoch()));
}

} // namespace pos::app::pharmacy_text
