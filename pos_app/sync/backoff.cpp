// Doubling retry delays with jitter.
#include "pos_app/sync/backoff.h"

#include <algorithm>
#include <memory>
#include <random>

namespace pos::app {

JitterSource systemJitter()
{
    auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
    return [generator](std::int64_t most) {
        return std::uniform_int_distribution<std::int64_t>(0, most)(*generator);
    };
}

std::chrono::milliseconds Backoff::after(std::int64_t attempt) const
{
    const std::int64_t doublings = std::max<std::int64_t>(attempt, 1) - 1;
    // From the 31st attempt on the doubling would only overflow; the cap holds long before.
    const std::chrono::milliseconds delay = doublings < 30
        ? std::min(baseDelay * (std::int64_t{1} << doublings), maximumDelay)
        : maximumDelay;
    const std::int64_t half = delay.count() / 2;
    return std::chrono::milliseconds(half + std::clamp<std::int64_t>(m_jitter(half), 0, half));
}

} // namespace pos::app
