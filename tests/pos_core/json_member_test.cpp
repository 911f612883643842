// Members of JSON that others wrote: found only in objects, typed readers that fall back on
// anything unexpected, and no reference into a value that is gone.
#include "pos_core/json_member.h"

#include "pos_core/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace pos::core {
namespace {

// Whether the lookups take a value of this kind: a temporary must be refused, since the
// reference they give would point into it after the statement.
template <class J>
constexpr bool memberTakes = requires(J&& value)
{
    // Forwarding keeps the value category of J: Json& arrives as a named value and plain Json as a
    // temporary, so the constraint can tell them apart.
    member(std::forward<J>(value), "k");
};
template <class J>
constexpr bool findMemberTakes = requires(J&& value)
{
    findMember(std::forward<J>(value), "k");
};

static_assert(memberTakes<const Json&> && memberTakes<Json&>);
// Json and Json&& both arrive as temporaries, so neither may compile.
static_assert(!memberTakes<Json> && !memberTakes<Json&&>);
static_assert(findMemberTakes<const Json&> && !findMemberTakes<Json>);

TEST(JsonMember, FindsAMemberOnlyInAnObjectAndPointsIntoIt)
{
    const struct {
        const char* what;
        const char* json;
        bool found;
    } cases[] = {
        {"a text member", R"({"k": "v"})", true},
        {"a null member is there", R"({"k": null})", true},
        {"another key only", R"({"K": 1, "k ": 2})", false},
        {"an empty object", "{}", false},
        {"a list holding the key", R"(["k"])", false},
        {"a list of objects", R"([{"k": 1}])", false},
        {"the key as text", R"("k")", false},
        {"null", "null", false},
        {"a number", "7", false},
        {"a key nested deeper", R"({"a": {"k": 1}})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept in a named variable because findMember takes no temporary and found points into it.
        const Json value = parseJson(c.json);
        const Json* found = findMember(value, "k");
        ASSERT_EQ(found != nullptr, c.found);
        // Comparing addresses proves that the pointer leads into value itself and not to an equal
        // copy.
        if (found)
            EXPECT_EQ(found, &value.at("k"));
        // member gives a null value both for a member that is null and for one that is missing;
        // only findMember tells the two cases apart.
        EXPECT_EQ(member(value, "k"), found ? *found : Json());
    }
}

TEST(JsonMember, TypedReadersGiveTheValueOfTheirTypeAndNothingForAnyOther)
{
    // No reader converts between types: the text "12" is no number, and 1 is no flag. A fraction
    // is cut, so 12.9 reads as 12, but a number outside the 64-bit range gives nothing instead of
    // the nearest end. An empty text is still a text.
    const struct {
        const char* json;
        std::optional<std::string> text;
        std::optional<std::int64_t> whole;
        // A plain bool, so false stands for a stored false as well as for a member that is missing
        // or of another type.
        bool flag;
    } cases[] = {
        {R"({"k": "12"})", "12", std::nullopt, false},
        {R"({"k": ""})", "", std::nullopt, false},
        {R"({"k": 12.9})", std::nullopt, 12, false},
        {R"({"k": -3})", std::nullopt, -3, false},
        {R"({"k": 9223372036854775808})", std::nullopt, std::nullopt, false},
        {R"({"k": 1e300})", std::nullopt, std::nullopt, false},
        {R"({"k": true})", std::nullopt, std::nullopt, true},
        {R"({"k": false})", std::nullopt, std::nullopt, false},
        {R"({"k": "true"})", "true", std::nullopt, false},
        {R"({"k": 1})", std::nullopt, 1, false},
        {R"({"k": null})", std::nullopt, std::nullopt, false},
        {R"({"k": ["x"]})", std::nullopt, std::nullopt, false},
        {R"({"k": {"k": "x"}})", std::nullopt, std::nullopt, false},
        {R"({})", std::nullopt, std::nullopt, false},
        {R"(["k", "x"])", std::nullopt, std::nullopt, false},
        {R"("k")", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const Json value = parseJson(c.json);
        // All three readers run on each value, so every case also shows which readers must leave
        // it alone.
        EXPECT_EQ(textMember(value, "k"), c.text);
        EXPECT_EQ(wholeNumberMember(value, "k"), c.whole);
        EXPECT_EQ(flagMember(value, "k"), c.flag);
    }
}

} // namespace
} // namespace pos::core
