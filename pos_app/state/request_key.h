// The keys that make a repeated back-office write count once.
#pragma once

#include <string>

namespace pos::app {

// A fresh key for the "Idempotency-Key" header of one write, tried as often as it takes.
std::string newRequestKey();

} // namespace pos::app
