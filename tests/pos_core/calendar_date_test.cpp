/*
 * Pins down how CalendarDate reads, prints, refuses, shifts and compares days. Text of the wrong
 * shape has to fail with FormatError, while well-formed numbers that name no day fail with
 * ArgumentError, and the tests keep the two apart. Hand-picked steps over month and year ends come
 * first; the last test then walks the calendar with addDays and compares it with std::chrono.
 */
#include "pos_core/calendar_date.h"
#include "pos_core/errors.h"
#include "tests/pos_core/expectations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <unordered_set>

namespace pos::core {
namespace {

TEST(CalendarDateText, ReadsAndWritesRealDays)
{
    const char* days[] = {"2024-02-29", "2024-02-09", "0999-12-31",
                          "0000-01-01", "9999-12-31", "1970-01-01"};
    for (const char* text : days) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CalendarDate::parse(text).toString(), text);
    }
    EXPECT_EQ(CalendarDate(999, 12, 31).toString(), "0999-12-31");
    EXPECT_EQ(CalendarDate(2024, 2, 9).toString(), "2024-02-09");
}

TEST(CalendarDateText, RefusesOtherForms)
{
    // The entry with the plus sign has the right length and its dashes in the right places, so a
    // check of the shape alone, or a number reader that takes signs, would let it through.
    const char* refused[] = {"2024-2-03",  "24-02-03",   "2024-02-03 ", " 2024-02-03", "",
                             "2024/02/03", "2024-02-3x", "20240203",    "+024-02-03"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        const auto error = test::caught<FormatError>([&] { CalendarDate::parse(text); });
        ASSERT_TRUE(error);
        EXPECT_STREQ(error->what(), "Not a YYYY-MM-DD date");
        EXPECT_EQ(error->source(), text);
    }
}

TEST(CalendarDateText, RefusesNumbersThatAreNoDay)
{
    struct Case {
        int year, month, day;
        const char* message;
    };
    // The message shows the numbers without padding, unlike toString. 2100 has no February 29
    // because it divides by 100 but not by 400.
    const Case cases[] = {
        {2023, 2, 29, "2023-2-29 is not a date"}, {2100, 2, 29, "2100-2-29 is not a date"},
        {2024, 4, 31, "2024-4-31 is not a date"}, {2024, 13, 1, "2024-13-1 is not a date"},
        {2024, 0, 10, "2024-0-10 is not a date"}, {2024, 1, 0, "2024-1-0 is not a date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto error =
            test::caught<ArgumentError>([&] { CalendarDate(c.year, c.month, c.day); });
        ASSERT_TRUE(error);
        EXPECT_STREQ(error->what(), c.message);
    }
    // The text has the right form, so the refusal comes from the day check and is an
    // ArgumentError. 2000 divides by 400 and is a leap year.
    EXPECT_THROW(CalendarDate::parse("2023-02-29"), ArgumentError);
    EXPECT_NO_THROW(CalendarDate::parse("2000-02-29"));
}

TEST(CalendarDateArithmetic, AddsWholeDays)
{
    EXPECT_EQ(CalendarDate::parse("2024-03-01").addDays(-1), CalendarDate::parse("2024-02-29"));
    // 29 days lead from January 31 to February 29 of the leap year, and the thirtieth to March 1.
    EXPECT_EQ(CalendarDate::parse("2024-01-31").addDays(30), CalendarDate::parse("2024-03-01"));
    EXPECT_EQ(CalendarDate::parse("2023-12-31").addDays(1).toString(), "2024-01-01");
    EXPECT_EQ(CalendarDate::parse("1970-01-01").addDays(-1).toString(), "1969-12-31");
}

TEST(CalendarDateArithmetic, OrdersAndHashesByDay)
{
    const CalendarDate a = CalendarDate::parse("2024-02-29");
    const CalendarDate b = CalendarDate(2024, 2, 29);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<CalendarDate>{}(a), std::hash<CalendarDate>{}(b));
    EXPECT_TRUE(a.isBefore(a.addDays(1)));
    EXPECT_FALSE(a.isBefore(b));
    // The result is a sign and not a distance: three days apart still gives 1.
    EXPECT_EQ(a.compareTo(a.addDays(-3)), 1);
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_EQ(std::unordered_set<CalendarDate>({a, b}).size(), 1u);
}

// Walks every day of years 1 to 9999 and checks each against the standard library's calendar.
TEST(CalendarDateArithmetic, AgreesWithTheStandardCalendarOnEveryDay)
{
    using namespace std::chrono;
    CalendarDate date(1, 1, 1);
    for (sys_days day = sys_days(year(1) / 1 / 1); day <= sys_days(year(9999) / 12 / 31);
         day += days(1)) {
        const year_month_day ymd(day);
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        // Compares the fields and also equality with a date built from the same numbers, so
        // stepping and constructing have to agree.
        if (date.year() != y || date.month() != m || date.day() != d ||
            !(date == CalendarDate(y, m, d))) {
            // FAIL leaves the test at once. Since each date is stepped from the one before, a
            // single slip could otherwise be reported again for every later day.
            FAIL() << date.toString() << " differs at " << y << "-" << m << "-" << d;
        }
        // The last round steps past 9999-12-31 too, so addDays must accept that without throwing.
        date = date.addDays(1);
    }
}

} // namespace
} // namespace pos::core
