#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace pos::app {

// Fills the buffer with random bytes.
using RandomSource = std::function<void(std::span<std::uint8_t>)>;

// The operating system's cryptographically secure generator (through OpenSSL). Throws
// std::runtime_error in the unheard-of case that it cannot deliver, rather than hand out
// guessable bytes.
RandomSource secureRandom();

} // namespace pos::app
