// The cash counted at a shift's close, read from the typed lines: which counts are valid, what
// each line and the whole count come to. Every product and sum is checked, so no count can wrap
// past 64 bits into a plausible total.
#pragma once

#include "pos_core/shifts.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

// One count line as typed.
struct CountLine {
    QString value; // the note or coin
    QString count; // how many
};

// The counted notes and coins, in the order of the lines; none when a line is invalid (a value
// or a count alone, a value below 1 minor unit, a count that is not 1 to 7 digits, a value typed
// twice, or a line or total beyond 64 bits). Empty lines are skipped, so nothing typed is a valid
// count of nothing.
std::optional<std::vector<core::Denomination>> countedCash(const std::vector<CountLine>& lines);

// The sum of value × count; none beyond 64 bits.
std::optional<std::int64_t> countedTotal(const std::vector<core::Denomination>& denominations);

// What the line shows beside it: a value or count that cannot be read counts as 0; none when the
// product does not fit in 64 bits.
std::optional<std::int64_t> lineAmount(const CountLine& line);

} // namespace pos::app
