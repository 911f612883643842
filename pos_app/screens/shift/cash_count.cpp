// Reads the cash counted at a shift's close from its typed lines, every product and sum checked
// so no count wraps past 64 bits into a plausible total.
#include "pos_app/screens/shift/cash_count.h"

#include "pos_app/screens/common/text_formats.h"

#include <QRegularExpression>

#include <algorithm>

namespace pos::app {
namespace {

// Plain digits as a number; none for anything else, or beyond 64 bits.
const QRegularExpression& plainDigits()
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits;
}

std::optional<std::int64_t> digitsValue(const QString& text)
{
    if (!plainDigits().match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(number) : std::nullopt;
}

// A count is 1 to 7 digits: at most 9,999,999 of one note or coin.
std::optional<std::int64_t> typedCount(const QString& text)
{
    return text.size() <= 7 ? digitsValue(text) : std::nullopt;
}

std::optional<std::int64_t> product(std::int64_t value, std::int64_t count)
{
    std::int64_t result = 0;
    if (__builtin_mul_overflow(value, count, &result))
        return std::nullopt;
    return result;
}

} // namespace

std::optional<std::vector<core::Denomination>> countedCash(const std::vector<CountLine>& lines)
{
    std::vector<core::Denomination> counted;
    for (const CountLine& line : lines) {
        const QString value = line.value.trimmed();
        const QString count = line.count.trimmed();
        if (value.isEmpty() && count.isEmpty())
            continue;
        const auto amount = typedMoney(value);
        if (!amount || *amount < 1)
            return std::nullopt;
        const auto number = typedCount(count);
        if (!number)
            return std::nullopt;
        if (std::ranges::any_of(
                counted, [&](const core::Denomination& taken) { return taken.value == *amount; }))
            return std::nullopt;
        counted.push_back({*amount, *number});
    }
    if (!countedTotal(counted))
        return std::nullopt;
    return counted;
}

std::optional<std::int64_t> countedTotal(const std::vector<core::Denomination>& denominations)
{
    std::int64_t total = 0;
    for (const core::Denomination& line : denominations) {
        const auto amount = product(line.value, line.count);
        if (!amount || __builtin_add_overflow(total, *amount, &total))
            return std::nullopt;
    }
    return total;
}

std::optional<std::int64_t> lineAmount(const CountLine& line)
{
    const std::int64_t value = typedMoney(line.value.trimmed()).value_or(0);
    const QString count = line.count.trimmed();
    if (!plainDigits().match(count).hasMatch())
        return 0;
    // Digits that do not fit in 64 bits are a count too large to show, never a count of 0.
    const auto number = digitsValue(count);
    return number ? product(value, *number) : std::nullopt;
}

} // namespace pos::app
