// The one JSON reader: the library's reading of every text, within a bound on depth and size.
#include "pos_core/json.h"
#include "pos_core/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pos::core {
namespace {

// `levels` arrays, each the only member of the one around it.
std::string nestedArrays(int levels)
{
    // The innermost array is empty and counts as a level, so 3 gives [[[]]].
    return std::string(levels, '[') + std::string(levels, ']');
}

// The same depth of objects: {"a":{"a":{}}} has three levels.
std::string nestedObjects(int levels)
{
    std::string text;
    // The loop starts at 1 because the closing {} is itself a level: for 3 levels it adds two
    // openings, then {} and two closing braces.
    for (int i = 1; i < levels; ++i)
        text += "{\"a\":";
    return text + "{}" + std::string(levels - 1, '}');
}

TEST(ParseJson, ReadsEveryTextAsTheLibraryDoes)
{
    const char* texts[] = {
        R"({"z":1,"a":[1.50,"x",null,true,false],"m":{"b":{},"a":[]}})",
        R"(  {"big":18446744073709551615,"past64":123456789012345678901234567890,"neg":-9223372036854775808} )",
        R"({"text":"caf\u00e9 \ud83d\ude00 \"q\" \\ \n","utf8":"Café 😀"})",
        R"({"a":1,"b":2,"a":3})", // a repeated key keeps its first place and its last value
        R"([{"k":1,"k":{"x":1},"j":2,"k":[3]}])",
        R"("just text")",
        "0",
        "null",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Comparing the dumps also catches what equality of values would let pass, such as 1 read
        // as 1.0.
        EXPECT_EQ(parseJson(text).dump(), Json::parse(text).dump());
    }
}

TEST(ParseJson, LargeObjectsKeepTheirOrderAndMergeRepeatedKeys)
{
    std::string text = "{";
    Json expected = Json::object();
    for (int i = 0; i < 40; ++i) {
        // The keys k0 to k9 come round again for i from 30 to 39, so k0 must end up with 30 while
        // k10 keeps 10.
        text += "\"k" + std::to_string(i % 30) + "\":" + std::to_string(i) + ",";
        expected["k" + std::to_string(i % 30)] = i;
    }
    // The last character is a spare comma; the closing brace takes its place.
    text.back() = '}';
    EXPECT_EQ(parseJson(text).dump(), expected.dump());
    EXPECT_EQ(parseJson(text).dump(), Json::parse(text).dump());
}

TEST(ParseJson, RefusesTextThatIsNotOneJsonValue)
{
    // The lengths are given by hand where a text holds a zero byte: a bare literal would end
    // there, and "{}\0" would shrink to a valid {}.
    const std::string texts[] = {
        "",
        " ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "1 2",
        "{} x",
        std::string("{\"a\":\"x\0y\"}", 12),
        std::string("{}\0", 3),
        std::string("{}\0{}", 5),
        std::string("\0{}", 3),
        "{\"a\":\"\xff\"}",
        "{\"a\":\"\xc3\"}",
        "1e400",
        "-1e400",
        "NaN",
        "{'a':1}",
        "[\"\x01\"]",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(parseJson(text), JsonTextError);
    }
}

TEST(ParseJson, NestingUpToTheBoundIsReadAndDeeperIsRefused)
{
    struct Case {
        int levels;
        bool read;
    };
    // The plain 255 and 257 hold the bound from both sides, so a change to maxJsonDepth that
    // passes either one shows up here.
    const Case cases[] = {{2, true},    {255, true},   {maxJsonDepth, true},
                          {257, false}, {1000, false}, {100'000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        // The third shape mixes the kinds: one object around levels - 1 arrays must count as
        // levels in all.
        for (const std::string& text : {nestedArrays(c.levels), nestedObjects(c.levels),
                                        "{\"a\":" + nestedArrays(c.levels - 1) + "}"}) {
            if (c.read)
                EXPECT_TRUE(withinJsonDepth(parseJson(text)));
            else
                EXPECT_THROW(parseJson(text), JsonTextError);
        }
    }
}

TEST(ParseJson, RefusesTextLongerThanItsLimit)
{
    const std::string text = R"({"a":"0123456789"})";
    // The limit is inclusive: these 18 bytes are read at 18 and refused at 17.
    EXPECT_EQ(parseJson(text, text.size())["a"], "0123456789");
    EXPECT_THROW(parseJson(text, text.size() - 1), JsonTextError);
}

TEST(WithinJsonDepth, CountsTheLevelsOfContainers)
{
    Json deep = Json::array();
    // One array exists before the loop, so maxJsonDepth - 1 wrappings land exactly on the bound.
    for (int i = 1; i < maxJsonDepth; ++i)
        deep = Json::array({std::move(deep)});
    EXPECT_TRUE(withinJsonDepth(deep));
    EXPECT_TRUE(withinJsonDepth(Json{{"scalar", 1}}));
    EXPECT_TRUE(withinJsonDepth(Json("text")));
    EXPECT_FALSE(withinJsonDepth(Json{{"wrapped", deep}}));
    // The deep member comes last, after a scalar and a shallow object, so a check that looked only
    // at the first member would miss it.
    EXPECT_FALSE(withinJsonDepth(Json::array({1, Json::object(), deep})));
}

} // namespace
} // namespace pos::core
