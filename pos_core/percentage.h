// A percentage as people read it beside the money of the same screen: in the language's decimal
// sign, so "146,4%" stands beside "311,16" and never "146.4%".
#pragma once

#include "pos_core/money.h"

#include <string>

namespace pos::core {

// `percent` with one decimal, the nearest to its binary value, in `format`'s decimal sign and
// never grouped, then "%": 146.44 → "146.4%", or "146,4%" where "," is the decimal sign; every
// digit of a huge one. A minus for a value below zero that does not round to zero; nothing for a
// value that is no number.
std::string formatPercentage(double percent, const MoneyFormat& format);
// In the process-wide format.
std::string formatPercentage(double percent);

} // namespace pos::core
