// Checked reads of server objects.
#include "pos_app/device/pulled_row.h"

#include "pos_core/json_member.h"
#include "pos_core/json_number.h"

#include <QDateTime>
#include <QString>

namespace pos::app::pulled {

namespace {

// Reads single keys out of server objects and turns what does not fit into a BadRow that names the
// key. The typed readers look the value up with member, which gives null for an absent key, test
// its type and call refuse, which never returns. The note builders at the end word such a refusal,
// or a repeated id, for the log.
[[noreturn]] void refuse(std::string_view key, const char* what)
{
    throw BadRow("\"" + std::string(key) + "\" " + what);
}

} // namespace

std::string text(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (!value.is_string())
        refuse(key, "is not text");
    return value.get<std::string>();
}

std::optional<std::string> optionalText(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        refuse(key, "is neither text nor null");
    return value.get<std::string>();
}

std::int64_t wholeNumber(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (!value.is_number())
        refuse(key, "is not a number");
    // The fraction goes before the range matters: 12.9 gives 12 and -12.9 gives -12.
    const auto whole = core::truncatedInt(value);
    if (!whole)
        refuse(key, "is beyond 64 bits");
    return *whole;
}

std::optional<std::int64_t> optionalWholeNumber(const Json& object, std::string_view key)
{
    // An absent key and an explicit null both mean no value; anything else must pass the strict
    // reader.
    if (member(object, key).is_null())
        return std::nullopt;
    return wholeNumber(object, key);
}

const Json& object(const Json& parent, std::string_view key)
{
    const Json& value = member(parent, key);
    if (!value.is_object())
        refuse(key, "is not an object");
    return value;
}

const Json& list(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (!value.is_array())
        refuse(key, "is not a list");
    return value;
}

DateTime time(const Json& object, std::string_view key)
{
    const std::string written = text(object, key);
    // Qt reads a text without an offset as local time; "1970-01-01T00:00:01.500Z" gives 1500
    // milliseconds.
    const QDateTime parsed =
        QDateTime::fromString(QString::fromStdString(written), Qt::ISODateWithMs);
    if (!parsed.isValid())
        refuse(key, "is not an ISO 8601 date-time");
    return DateTime(std::chrono::milliseconds(parsed.toMSecsSinceEpoch()));
}

std::string idForLog(const Json& row, std::string_view key)
{
    constexpr std::size_t longest = 80;
    const Json& value = member(row, key);
    if (value.is_null())
        return "without " + std::string(key);
    // Escaping to plain ASCII lets the cut below fall on any byte without splitting a character,
    // and the replace handler keeps invalid UTF-8 from throwing while a note is written.
    std::string quoted = value.dump(-1, ' ', true, Json::error_handler_t::replace);
    // An id of 200 plain letters is 202 bytes with its quotes and is logged as its first 80 bytes
    // and three dots, without the closing quote.
    if (quoted.size() > longest) {
        quoted.resize(longest);
        quoted += "...";
    }
    return quoted;
}

std::string skippedNote(std::string_view stream, const Json& row, const BadRow& why,
                        std::string_view key)
{
    return "skipped " + std::string(stream) + " row " + idForLog(row, key) + ": " + why.what();
}

std::string repeatedNote(std::string_view stream, const std::string& id)
{
    // The id is wrapped in an object so that it gets the same quoting and cut as one taken from a
    // row.
    return std::string(stream) + " row " + idForLog(Json{{"id", id}}) +
        " came twice; the later one is kept";
}

} // namespace pos::app::pulled
