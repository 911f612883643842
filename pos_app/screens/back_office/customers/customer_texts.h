// How the customer screens write a customer's contact and an amount inside a sentence.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>

namespace pos::app {

// The "phone" and the "email" joined with one space, each empty when absent.
QString contactLine(const Json& customer);

// The money text of `amount`, kept left to right inside a sentence of any language.
QString moneyInText(std::int64_t amount);

} // namespace pos::app
