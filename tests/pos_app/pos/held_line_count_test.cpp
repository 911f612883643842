// The line count a held sale is listed with: its stored lines are the till's own, yet a record
// that does not read is told as unreadable, never as a sale of no lines.
#include "pos_app/pos/held_cart.h"

#include <gtest/gtest.h>

#include <string>

namespace pos::test {
namespace {

app::HeldSale heldWith(std::string lines)
{
    return app::HeldSale("h1", std::nullopt, "Ann", std::move(lines), std::nullopt, app::DateTime{},
                         "open");
}

TEST(HeldLineCount, CountsTheLineObjectsAndRefusesWhatIsNoListOfThem)
{
    const struct {
        const char* what;
        std::string lines;
        std::optional<int> expected;
    } cases[] = {
        {"two lines", R"([{"variant_id":"a"},{"variant_id":"b"}])", 2},
        {"none", "[]", 0},
        {"null", "null", std::nullopt},
        {"an object", R"({"variant_id":"a"})", std::nullopt},
        {"a list with a text", R"([{"variant_id":"a"},"b"])", std::nullopt},
        {"a figure past 64 bits", "18446744073709551616", std::nullopt},
        {"no JSON", "[{", std::nullopt},
        {"nested past the bound", std::string(1000, '[') + std::string(1000, ']'), std::nullopt},
        {"1 MiB of a text", '"' + std::string(1 << 20, 'x') + '"', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::heldLineCount(heldWith(c.lines)), c.expected);
    }
}

} // namespace
} // namespace pos::test
