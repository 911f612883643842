// An object's text written with one member's value blank and filled in later is the text the
// whole object writes.
#include "pos_app/pos/object_text_with_blank.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pos::app {
namespace {

// The cases move the blank to the start, the middle, the end and the only place, since the commas
// around it differ in each. The nested "number" must stay untouched, because only the object's own
// member is the blank.
TEST(ObjectTextWithBlank, FilledIsTheObjectsOwnText)
{
    const struct {
        const char* what;
        Json object;
        const char* blank;
        Json value;
    } cases[] = {
        {"first member", Json{{"number", ""}, {"a", 1}}, "number", "R1-000001"},
        {"between others, nested values kept",
         Json{{"id", "x"}, {"number", nullptr}, {"lines", {{{"number", "inner"}}}}}, "number",
         "Q-7"},
        {"last member", Json{{"a", Json::array()}, {"b", Json::object()}, {"number", 0}}, "number",
         12},
        {"the only member", Json{{"number", ""}}, "number", Json{{"x", true}}},
        {"keys and texts that need escaping",
         Json{{"qu\"ote", "line\nbreak"}, {"n\u00FCmber", "\u00E9"}, {"z", "\\"}}, "n\u00FCmber",
         "caf\u00E9 \"\u2603\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning to a key that exists keeps its place, so both texts list the members in the
        // same order.
        Json whole = c.object;
        whole[c.blank] = c.value;
        // What the blank member held before, be it text, null or 0, must not show in the result.
        EXPECT_EQ(ObjectTextWithBlank(c.object, c.blank).filled(c.value), whole.dump());
    }
}

TEST(ObjectTextWithBlank, OnlyAnObjectWithThatMember)
{
    // The name must match a whole key of the object itself: a list holding the text "number" is
    // refused, and so is the longer key "numbers".
    EXPECT_THROW(ObjectTextWithBlank(Json{{"a", 1}}, "number"), std::invalid_argument);
    EXPECT_THROW(ObjectTextWithBlank(Json::array({"number"}), "number"), std::invalid_argument);
    EXPECT_THROW(ObjectTextWithBlank(Json{{"numbers", 1}}, "number"), std::invalid_argument);
}

} // namespace
} // namespace pos::app
