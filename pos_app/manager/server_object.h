// Strict readers for the keys of back-office records that the device readers do not cover.
#pragma once

#include "pos_app/device/pulled_row.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app::server_object {

// A JSON integer; a fraction, another type or a number past 64 bits is a BadRow.
std::int64_t integer(const Json& object, std::string_view key);
std::optional<std::int64_t> optionalInteger(const Json& object, std::string_view key);

// Minor units: a JSON number cut to its whole part, 0 when absent or null; a BadRow for another
// type or a number past 64 bits, so money that does not read is never shown as some figure.
std::int64_t minorUnitsOrZero(const Json& object, std::string_view key);
// The text form of the value read as an ISO 8601 date-time; none when absent, null or not one.
std::optional<QDateTime> optionalDateTime(const Json& object, std::string_view key);

// A list whose entries are taken in their text form; absent or null gives an empty list.
std::vector<std::string> textList(const Json& object, std::string_view key);

// The answer's "data" as an object; a BadRow otherwise.
const Json& dataObject(const Json& answer);

// The text under `key` when it is one; none for anything else, for a fact a record can do
// without.
std::optional<std::string> textIfAny(const Json& object, std::string_view key);

// The text form of the value under `key` (a number or a text alike, for ids and numbers the
// server may send either way); empty, or none, when absent or null.
std::string textFormOrEmpty(const Json& object, std::string_view key);
std::optional<std::string> optionalTextForm(const Json& object, std::string_view key);
// The text under `key`; empty when absent or null, a BadRow when of another type.
std::string textOrEmpty(const Json& object, std::string_view key);

// The text form of the value read as a decimal, so 2.5 and "2.5" read alike; a FormatError
// when it is none, an absent value ("null") included.
core::Decimal decimal(const Json& object, std::string_view key);
// A quantity: a JSON number or a text, read as a decimal; none when absent or null. Anything
// else (a fraction written with an exponent, a word, a list) is a BadRow naming the key, so a
// figure that does not read is never shown as the server wrote it.
std::optional<core::Decimal> optionalQuantity(const Json& object, std::string_view key);
// The same, where an absent or null quantity is zero.
core::Decimal quantityOrZero(const Json& object, std::string_view key);

// False only for a JSON false: absent, null and any other value count as true.
bool trueUnlessFalse(const Json& object, std::string_view key);

// Each entry of the list under `key`, which must be an object, read by `read`.
template <typename Read>
auto objectsOf(const Json& parent, std::string_view key, Read read)
{
    std::vector<decltype(read(parent))> records;
    for (const Json& entry : pulled::list(parent, key)) {
        if (!entry.is_object())
            throw BadRow("an entry of \"" + std::string(key) + "\" is not an object");
        records.push_back(read(entry));
    }
    return records;
}

// The same, where an absent or null list has no entries.
template <typename Read>
auto optionalObjectsOf(const Json& parent, std::string_view key, Read read)
{
    if (pulled::member(parent, key).is_null())
        return decltype(objectsOf(parent, key, read)){};
    return objectsOf(parent, key, read);
}

} // namespace pos::app::server_object
