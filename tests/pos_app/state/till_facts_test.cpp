// The till's facts read from the device information: whatever is missing or of another type is
// empty, and a name without a prefix has no brackets.
#include "pos_app/state/till_facts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace pos::test {
namespace {

using app::readTillFacts;
using app::TillFacts;

TEST(TillFacts, ReadsEachNameWithItsPrefixTheStoreAndTheServer)
{
    // The device has a prefix, so its name becomes "Till 1 (T1)". The register's prefix is present
    // but empty, which counts as none: the result is "Front", not "Front ()".
    const Json info = {{"device", {{"name", "Till 1"}, {"receipt_prefix", "T1"}}},
                       {"register", {{"name", "Front"}, {"receipt_prefix", ""}}},
                       {"location", {{"name", "Main street"}}},
                       {"server_url", {{"url", "https://pos.example"}}}};
    EXPECT_EQ(readTillFacts(info),
              (TillFacts{QStringLiteral("Till 1 (T1)"), QStringLiteral("Front"),
                         QStringLiteral("Main street"), QStringLiteral("https://pos.example")}));
}

// Each case compares all four facts at once, so one bad member may neither throw nor spill into
// the others. The number 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer
// holds; it parses as a floating-point number and is still no text.
TEST(TillFacts, AnythingMissingOrNotTextIsEmpty)
{
    // Length is no reason to drop a name: 1,048,576 characters must come back whole.
    const std::string mebibyte(1 << 20, 'x');
    const struct {
        const char* what;
        Json info;
        TillFacts expected;
    } cases[] = {
        {"null", Json(), {}},
        {"a text", Json("device"), {}},
        {"a list", Json::array({Json::object()}), {}},
        {"members of other types",
         {{"device", {{"name", 7}, {"receipt_prefix", nullptr}}},
          {"register", "not an object"},
          {"location", {{"name", Json::parse("18446744073709551616")}}},
          {"server_url", {{"url", nullptr}}}},
         {}},
        {"a 1 MiB name",
         {{"location", {{"name", mebibyte}}}},
         {{}, {}, QString::fromStdString(mebibyte), {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(readTillFacts(c.info), c.expected);
    }
}

} // namespace
} // namespace pos::test
