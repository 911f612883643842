// Calendar days counted from 1970-01-01, read and written as YYYY-MM-DD with every field checked.
#include "pos_core/calendar_date.h"

#include "pos_core/errors.h"

#include <cstdlib>
#include <ostream>

namespace pos::core {
namespace {

// Converts between year, month and day and a single day count, which is all that a CalendarDate
// holds. The public constructor checks the three numbers before counting, and parse checks the
// form of the text and then goes through that same constructor. The getters and toString work the
// date out again from the count on each call. Comparing and adding days use the count alone, so
// month lengths and leap years matter only when converting and checking.
struct Civil {
    std::int64_t year;
    int month;
    int day;
};

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // The year is taken to begin in March, so January and February belong to the year before and a
    // leap day comes last.
    y -= m <= 2;
    // An era is 400 years. Division cuts towards zero, so negative years are shifted first to
    // round down: year -1 gives era -1 and year 399 within it.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Moves day 0 from 0000-03-01 to 1970-01-01. For that date era is 4 and doe 135080, and 584388
    // + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

Civil civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era, 146096, thus gives
    // year 399, where plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get that year back.
    return {yoe + era * 400 + (month <= 2), month, day};
}

int daysInMonth(std::int64_t year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool digitsAt(std::string_view text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

int readNumber(std::string_view text, std::size_t from, std::size_t count)
{
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string padded(std::int64_t value, std::size_t width)
{
    std::string digits = std::to_string(std::llabs(value));
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    // The sign stands outside the width: -5 at width 4 becomes -0005.
    return value < 0 ? "-" + digits : digits;
}

} // namespace

CalendarDate::CalendarDate(int year, int month, int day)
{
    // The month must be checked first, because daysInMonth uses it as an array index.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
        throw ArgumentError(std::to_string(year) + "-" + std::to_string(month) + "-" +
                            std::to_string(day) + " is not a date");
    }
    m_days = daysFromCivil(year, month, day);
}

CalendarDate CalendarDate::parse(std::string_view text)
{
    // The length must be checked first, since the reads after it have no bounds checks of their
    // own.
    const bool wellFormed = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
        digitsAt(text, 0, 4) && digitsAt(text, 5, 2) && digitsAt(text, 8, 2);
    if (!wellFormed)
        throw FormatError("Not a YYYY-MM-DD date", std::string(text));
    return CalendarDate(readNumber(text, 0, 4), readNumber(text, 5, 2), readNumber(text, 8, 2));
}

std::optional<CalendarDate> CalendarDate::tryParse(std::string_view text)
{
    // Both errors can occur: 2024-2-3 fails on its form, while 2024-02-30 has the right form but
    // is no real day.
    try {
        return parse(text);
    } catch (const FormatError&) {
        return std::nullopt;
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

int CalendarDate::year() const
{
    return static_cast<int>(civilFromDays(m_days).year);
}
int CalendarDate::month() const
{
    return civilFromDays(m_days).month;
}
int CalendarDate::day() const
{
    return civilFromDays(m_days).day;
}

std::string CalendarDate::toString() const
{
    const Civil civil = civilFromDays(m_days);
    return padded(civil.year, 4) + "-" + padded(civil.month, 2) + "-" + padded(civil.day, 2);
}

int CalendarDate::compareTo(const CalendarDate& other) const
{
    return m_days < other.m_days ? -1 : (m_days > other.m_days ? 1 : 0);
}

CalendarDate CalendarDate::addDays(std::int64_t days) const
{
    return CalendarDate(m_days + days);
}

std::ostream& operator<<(std::ostream& out, const CalendarDate& date)
{
    return out << date.toString();
}

} // namespace pos::core
