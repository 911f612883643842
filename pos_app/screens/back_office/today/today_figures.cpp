// Works out the today figures as the home page and the today screen write them: the change
// against yesterday by now, the best sellers by revenue, money and counts.
#include "pos_app/screens/back_office/today/today_figures.h"

#include "pos_app/l10n/language_direction.h"
#include "pos_app/screens/common/text_formats.h"
#include "pos_core/money.h"
#include "pos_core/percentage.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace pos::app {
namespace {

// (today − yesterday) × scale ÷ |yesterday|, the difference and the product in 128 bits so that
// figures far apart do not wrap; none when yesterday is 0.
std::optional<long double> scaledChange(std::int64_t today, std::int64_t yesterday, int scale)
{
    if (yesterday == 0)
        return std::nullopt;
    const __int128 scaled = (static_cast<__int128>(today) - yesterday) * scale;
    return static_cast<long double>(scaled) / std::fabs(static_cast<long double>(yesterday));
}

} // namespace

std::optional<double> relativeChange(std::int64_t today, std::int64_t yesterday)
{
    const auto change = scaledChange(today, yesterday, 1);
    return change ? std::optional<double>(static_cast<double>(*change)) : std::nullopt;
}

std::optional<QString> dayChangeText(std::int64_t today, std::int64_t yesterday)
{
    const auto percent = scaledChange(today, yesterday, 100);
    if (!percent)
        return std::nullopt;
    return (*percent >= 0 ? QStringLiteral("+") : QString()) +
        QString::fromStdString(core::formatPercentage(static_cast<double>(*percent)));
}

std::vector<BestSeller> topSellers(const std::vector<BestSeller>& sellers, std::size_t count)
{
    std::vector<BestSeller> ranked = sellers;
    std::ranges::stable_sort(ranked, std::greater<>(), &BestSeller::revenue);
    if (ranked.size() > count)
        ranked.resize(count);
    return ranked;
}

int countWithin(std::int64_t count)
{
    return static_cast<int>(std::clamp<std::int64_t>(count, INT_MIN, INT_MAX));
}

QString averageSaleText(const SalesTotals& totals)
{
    return totals.averageSale ? shownAmount(*totals.averageSale) : QStringLiteral("—");
}

} // namespace pos::app
