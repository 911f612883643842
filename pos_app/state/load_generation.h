// Which of several answers still counts when a page asks again before the last answer came:
// each load takes the next generation, and only the newest load's answer is used; an older one
// that ends later is dropped. A generation only grows.
#pragma once

#include "pos_core/errors.h"

#include <cstdint>
#include <limits>

namespace pos::app {

class LoadGeneration {
public:
    using Ticket = std::uint64_t;

    // Starts a load: every load started before it no longer counts.
    Ticket next()
    {
        if (m_newest == std::numeric_limits<Ticket>::max())
            throw core::StateError("no load ticket is left");
        return ++m_newest;
    }
    // Whether the load of `ticket` is still the newest one.
    bool isNewest(Ticket ticket) const
    {
        if (ticket > m_newest)
            throw core::StateError("a load ticket that next() never gave out");
        return ticket == m_newest;
    }
    // The newest load's ticket: for a step of that load that comes later (reading on).
    Ticket newest() const { return m_newest; }

private:
    Ticket m_newest = 0;
};

} // namespace pos::app
