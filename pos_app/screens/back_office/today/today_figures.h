// The figures of a today report as the home page and the today screen write them: changes
// against yesterday by now, the best sellers by revenue, money and quantities.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

// (today − yesterday) ÷ |yesterday| (0.25 for a quarter more); none when yesterday is 0.
std::optional<double> relativeChange(std::int64_t today, std::int64_t yesterday);

// The change in percent with one decimal in the language's decimal sign, "+" in front of 0 and
// more: "+20.0%", "-75.0%" ("+20,0%" in French); none when yesterday is 0.
std::optional<QString> dayChangeText(std::int64_t today, std::int64_t yesterday);

// At most `count` best sellers, highest revenue first; equal revenues keep the server's order,
// so the same report always shows the same ones.
std::vector<BestSeller> topSellers(const std::vector<BestSeller>& sellers, std::size_t count);

// A count for a message that takes an int, held within int's range.
int countWithin(std::int64_t count);

// Today's average sale, or "—" when the report has none (no sales yet).
QString averageSaleText(const SalesTotals& totals);

} // namespace pos::app
