// Calendar days without a time of day, read from and written as YYYY-MM-DD; used for
// expiry dates and validity windows, where a day is compared but never converted to a zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace pos::core {

// A calendar day without a time of day (proleptic Gregorian, read in UTC): a quotation's
// validity, a batch's expiry. Held as the count of days since 1970-01-01, which orders and
// hashes exactly like the day's UTC midnight.
class CalendarDate {
public:
    // Throws ArgumentError("<y>-<m>-<d> is not a date") when the three numbers are no real day.
    CalendarDate(int year, int month, int day);

    // Reads "YYYY-MM-DD"; throws FormatError("Not a YYYY-MM-DD date") on any other form.
    static CalendarDate parse(std::string_view text);
    // The same reading; none for text that is no such day.
    static std::optional<CalendarDate> tryParse(std::string_view text);

    int year() const;
    int month() const;
    int day() const;

    std::string toString() const;
    int compareTo(const CalendarDate& other) const;
    bool isBefore(const CalendarDate& other) const { return m_days < other.m_days; }
    CalendarDate addDays(std::int64_t days) const;

    bool operator==(const CalendarDate& other) const = default;
    std::size_t hash() const { return std::hash<std::int64_t>{}(m_days); }

private:
    explicit CalendarDate(std::int64_t daysSinceEpoch) : m_days(daysSinceEpoch) {}

    std::int64_t m_days;
};

std::ostream& operator<<(std::ostream& out, const CalendarDate& date);

} // namespace pos::core

template <>
struct std::hash<pos::core::CalendarDate> {
    std::size_t operator()(const pos::core::CalendarDate& date) const noexcept
    {
        return date.hash();
    }
};
