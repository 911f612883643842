// How long to wait before trying again after failures: doubling delays with random jitter.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace pos::app {

// A whole number from 0 to `most`, both included, each equally likely.
using JitterSource = std::function<std::int64_t(std::int64_t most)>;

// An ordinary pseudo-random generator seeded by the system: jitter only spreads retries of
// many tills over time and needs no secrecy.
JitterSource systemJitter();

// The retry delay policy. Immutable; copies share their jitter source.
class Backoff {
public:
    static constexpr std::chrono::milliseconds baseDelay{5'000};
    static constexpr std::chrono::milliseconds maximumDelay{300'000};

    explicit Backoff(JitterSource jitter = systemJitter()) : m_jitter(std::move(jitter)) {}

    // The delay after `attempt` failures (below 1 counts as 1): d = 5 s x 2^(attempt - 1), at
    // most 300 s; the result lies between d / 2 and d, in whole milliseconds.
    std::chrono::milliseconds after(std::int64_t attempt) const;

private:
    JitterSource m_jitter;
};

} // namespace pos::app
