// Whole numbers read from outside data: cut, never wrapped, never rounded into range.
#include "pos_core/json_number.h"

#include "pos_core/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace pos::core {
namespace {

TEST(TruncatedInt, TakesEveryNumberWithin64BitsAndRefusesEveryOtherOne)
{
    const struct {
        const char* text;
        std::optional<std::int64_t> whole;
    } cases[] = {
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775809", std::nullopt}, // the parser's double is -2^63 exactly
        {"-9223372036854776832", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"-1e19", std::nullopt},
        {"-12.9", -12},
        {"0.5", 0},
        {"-9223372036854774784.0", -9'223'372'036'854'774'784},
        {"\"12\"", std::nullopt},
        {"null", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(truncatedInt(core::parseJson(c.text)), c.whole);
    }
}

} // namespace
} // namespace pos::core
