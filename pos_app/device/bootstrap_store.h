// How the bootstrap document, its staff list and number blocks are stored.
#pragma once

#include "pos_app/device/pulled_row.h"
#include "pos_core/json.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class SqliteConnection;

// The number series in the order they are served.
inline constexpr std::array<std::string_view, 4> numberSeries{"receipt", "return", "zreport",
                                                              "quotation"};

// One row per staff member of the list, by id; a member keeps the PIN verifier remembered here
// while the server's "pin_version" equals its verifier's version (else both go), and keeps
// its lock-out counters. Members not in the list are deleted. Throws a TypeError for a list
// or member that cannot be stored.
void storeStaff(SqliteConnection& connection, const Json& staff);

// One row per number block, by id; a block already stored keeps its next value, so numbers
// never move back. Afterwards only blocks of `activationId` remain. Throws a TypeError for a
// block that cannot be stored.
void storeBlocks(SqliteConnection& connection, std::string_view activationId, const Json& blocks);

// The numbers still free in the blocks of `activationId` and `series`: each block adds
// end_value - next_value + 1, at least 0 and at most 2^31.
std::int64_t remainingNumbers(SqliteConnection& connection, std::string_view activationId,
                              std::string_view series);

// Why money formatting cannot use the bootstrap's "currency"; none when it can (null, or an
// object whose "code" is text and whose "digits" is a whole number, each when present).
std::optional<std::string> unreadableCurrency(const Json& data);

// Every stored value of the bootstrap document `data` (the answer's "data"), in one go on the
// caller's transaction: the server's records, support (or {"off": true}), the offline limit
// and staff version as text, the staff, the number blocks and the pharmacy switch. The clock
// is left to the caller. Throws a TypeError, before anything is written, when "data",
// "activation" or "staff" is no object; later on for anything else required. An unreadable
// currency is not stored, so the last good one stays; the note for the log names it.
PullNotes storeBootstrap(SqliteConnection& connection, const Json& data);

// The server's time in the bootstrap document: "server_time"."unix_ms", a fraction cut off.
std::int64_t bootstrapServerMs(const Json& data);

} // namespace pos::app
