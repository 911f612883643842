// Making a ULID from the wall clock's milliseconds and the random source.
#include "pos_app/pos/ulid.h"

#include <array>

namespace pos::app {

namespace {

constexpr std::string_view alphabet = "0123456789abcdefghjkmnpqrstvwxyz";
constexpr std::size_t timeLength = 10;
constexpr std::size_t randomLength = 16;

} // namespace

std::string newUlid(const WallClock& wallClock, const RandomSource& random)
{
    std::string id(timeLength + randomLength, '0');
    // The low 50 bits, five at a time from the least significant end.
    auto time = static_cast<std::uint64_t>(unixMs(wallClock()));
    for (std::size_t i = timeLength; i-- > 0;) {
        id[i] = alphabet[time & 31];
        time >>= 5;
    }
    std::array<std::uint8_t, randomLength> bytes{};
    random(bytes);
    for (std::size_t i = 0; i < randomLength; ++i)
        id[timeLength + i] = alphabet[bytes[i] & 31];
    return id;
}

std::string newUlid()
{
    // Made once: the generator lives as long as the process.
    static const WallClock wallClock = systemWallClock();
    static const RandomSource random = secureRandom();
    return newUlid(wallClock, random);
}

} // namespace pos::app
