/*
 * Turns a UTC time point into text by splitting it into a calendar day and the time within that
 * day, then printing both with fixed widths.
 */
#include "pos_app/platform/utc_text.h"

#include <cstdio>

namespace pos::app {

std::string utcText(std::chrono::sys_time<std::chrono::microseconds> time)
{
    using namespace std::chrono;
    // floor rounds towards the past, so a time before 1970 still gets a time of day that is not
    // negative.
    const auto day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    const auto micros = clock.subseconds().count();
    char text[48];
    int length = std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
        static_cast<int>(clock.seconds().count()), static_cast<int>(micros / 1000));
    // For 123456 microseconds the text so far ends in .123 and this adds 456.
    if (micros % 1000 != 0)
        length += std::snprintf(text + length, sizeof text - length, "%03d",
                                static_cast<int>(micros % 1000));
    return std::string(text, static_cast<std::size_t>(length)) + "Z";
}

} // namespace pos::app
