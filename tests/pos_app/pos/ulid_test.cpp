/*
 * Checks the two parts of an id separately: ten characters made from the clock and sixteen made
 * from random bytes. A fixed clock and a repeating byte source passed to newUlid make the text
 * predictable. One test calls it without arguments and so can check only the form, the spread of
 * characters and that the ids differ.
 */
#include "pos_app/pos/ulid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pos::app {
namespace {

constexpr std::string_view alphabet = "0123456789abcdefghjkmnpqrstvwxyz";

WallClock at(std::int64_t ms)
{
    return [ms] { return WallTime(std::chrono::milliseconds(ms)); };
}

// Hands out the given bytes in order, over and over.
RandomSource bytes(std::vector<std::uint8_t> values)
{
    // The position lives in the closure and moves on across calls, so a second fill continues
    // where the first stopped. The list must not be empty, because its size is the divisor.
    return [values, next = std::size_t{0}](std::span<std::uint8_t> out) mutable {
        for (auto& byte : out)
            byte = values[next++ % values.size()];
    };
}

TEST(Ulid, TimePartIsTheLow50BitsOfTheMilliseconds)
{
    // Ten characters of five bits hold 50 bits, so 2^50 itself starts again at zeros.
    const struct {
        std::int64_t ms;
        std::string_view prefix;
    } cases[] = {
        {1, "0000000001"},
        {1'780'000'000'000, "01ksr49200"},
        {(std::int64_t{1} << 50) - 1, "zzzzzzzzzz"},
        {std::int64_t{1} << 50, "0000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(newUlid(at(c.ms), bytes({0})).substr(0, 10), c.prefix);
    }
}

TEST(Ulid, EachRandomCharacterUsesTheLowFiveBitsOfOneByte)
{
    // 10 -> a, 17 -> h, 18 -> j, 31 -> z; 32 and 255 wrap to 0 and z.
    const auto id = newUlid(at(0), bytes({10, 17, 18, 31, 32, 255, 0x2a, 1}));
    // 0x2a is 42, which wraps to 10 and gives a. The eight bytes serve twice to fill sixteen
    // characters.
    EXPECT_EQ(id.substr(10), "ahjz0za1ahjz0za1");
}

TEST(Ulid, SecureIdsHaveTheFormAndDiffer)
{
    std::set<std::string> ids;
    std::set<char> seen;
    for (int i = 0; i < 2000; ++i) {
        const auto id = newUlid();
        ASSERT_EQ(id.size(), 26u);
        ASSERT_TRUE(std::all_of(id.begin(), id.end(), [](char c) {
            return alphabet.find(c) != alphabet.npos;
        })) << id;
        seen.insert(id.begin() + 10, id.end());
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000u);
    EXPECT_EQ(seen.size(), alphabet.size()); // every character turns up in 32,000 draws
}

TEST(Ulid, IdsOfOneMillisecondShareTheTimeAndAreNotOrdered)
{
    const auto first = newUlid(at(1'780'000'000'000), bytes({20}));
    const auto second = newUlid(at(1'780'000'000'000), bytes({3}));
    EXPECT_EQ(first.substr(0, 10), second.substr(0, 10));
    // Byte 20 gives m and byte 3 gives 3, so the id made first sorts last.
    EXPECT_GT(first, second); // no counter within a millisecond keeps them in order
}

} // namespace
} // namespace pos::app
