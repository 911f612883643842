#pragma once

#include <chrono>
#include <string>

namespace pos::app {

// A time in UTC as ISO 8601 text with milliseconds, and three more digits only when the
// microseconds are not zero: "2024-05-01T08:15:30.123Z", "2024-05-01T08:15:30.123456Z".
std::string utcText(std::chrono::sys_time<std::chrono::microseconds> time);

} // namespace pos::app
