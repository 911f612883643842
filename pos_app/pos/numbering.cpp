// A document number taken from its block in one statement, or from the overflow series after it.
#include "pos_app/pos/numbering.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/data/device_values.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace pos::app {

namespace {

// Six digits at least; a longer value is written in full.
std::string padded(std::int64_t value)
{
    std::string digits = std::to_string(value);
    // 42 becomes "000042", while 1234567 stays as it is.
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

// Receipts carry no letter. An unknown series throws here, before the overflow counter is read or
// raised.
std::string_view overflowLetter(std::string_view series)
{
    if (series == number_series::receipt)
        return "";
    if (series == number_series::refund)
        return "R";
    if (series == number_series::zReport)
        return "Z";
    if (series == number_series::quotation)
        return "Q";
    throw std::invalid_argument("Unknown numbering series: " + std::string(series));
}

// The block's value taken and its next value raised in one statement.
std::optional<std::string> numberFromBlock(SqliteConnection& connection,
                                           std::string_view activationId, std::string_view series)
{
    // RETURNING sees the row after the update, hence the minus one: with next_value at 41 the row
    // is left at 42 and 41 is handed out. The end value itself is still given; after it next_value
    // exceeds end_value and the block no longer matches. When no block matches, the subquery is
    // null and no row is updated.
    auto take =
        connection.prepare("UPDATE number_blocks SET next_value = next_value + 1 WHERE id = ("
                           "SELECT id FROM number_blocks WHERE series = ? AND activation_id = ? "
                           "AND next_value <= end_value ORDER BY start_value LIMIT 1) "
                           "RETURNING number_prefix, next_value - 1");
    take.bind(1, series).bind(2, activationId);
    if (!take.step())
        return std::nullopt;
    std::string number = take.text(0) + padded(take.int64(1));
    // The number is already built from the row, so stepping on is harmless, and it runs the
    // statement to its end.
    while (take.step()) {}
    return number;
}

std::int64_t parseCounter(const std::string& text)
{
    std::int64_t value = 0;
    // The whole text must be consumed: "12x" stops early and is refused, as are an empty text and
    // a value too large for 64 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::runtime_error("The overflow counter is not an integer: " + text);
    return value;
}

std::string overflowNumber(SqliteConnection& connection, std::string_view series)
{
    const std::string_view letter = overflowLetter(series);
    // The device record is checked before the counter is raised, so a missing one throws without
    // using up a number.
    const auto device = DeviceValueAccess::jsonValue(connection, DeviceKeys::device);
    if (!device || !device->is_object())
        throw std::runtime_error("No device record to number documents with");
    // The server sends the prefix with every device record; without it the number starts
    // with the series letter.
    const auto prefix = device->value("receipt_prefix", Json());
    const std::string receiptPrefix = prefix.is_string() ? prefix.get<std::string>() : "";

    const std::string key = DeviceKeys::overflow(series);
    const auto stored = DeviceValueAccess::value(connection, key);
    // The counter stores the last number given, not the next one. With nothing stored the first
    // number is 1; with "7" stored it becomes 8, and "8" is written back.
    const std::int64_t next = (stored ? parseCounter(*stored) : 0) + 1;
    DeviceValueAccess::setValue(connection, key, std::to_string(next));
    // The parts are joined without a separator: a prefix "A", a refund and 8 give "AR000008".
    return receiptPrefix + std::string(letter) + padded(next);
}

} // namespace

std::string takeNumber(SqliteConnection& connection, std::string_view activationId,
                       std::string_view series)
{
    // The overflow counter is touched only when no block has a value left. Once a new block is
    // there, numbers come from it again and the counter keeps its place for the next shortage.
    if (auto number = numberFromBlock(connection, activationId, series))
        return std::move(*number);
    return overflowNumber(connection, series);
}

} // namespace pos::app
