/*
 * Wraps OpenSSL's RAND_bytes as a callable that fills the whole span or throws.
 */
#include "pos_app/platform/random_source.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace pos::app {

RandomSource secureRandom()
{
    return [](std::span<std::uint8_t> buffer) {
        // RAND_bytes takes its length as an int, so a larger span is refused before the cast.
        if (buffer.size() > INT_MAX ||
            RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
            throw std::runtime_error("The secure random generator failed");
    };
}

} // namespace pos::app
