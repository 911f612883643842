// The amounts of the ledger's answers as its screens read them: integer minor units, where a
// value that is no number fails the load rather than counting as nothing.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <cstdint>

namespace pos::app {

// The number under `key` in minor units, a real number cut toward zero. Absent, null, a text or
// a number beyond 64 bits is a core::TypeError: inside a loader it reaches the problem panel.
std::int64_t minorUnits(const Json& object, const char* key);

// A text field of a server object ("" when absent or null), in its plain text form.
QString fieldText(const Json& object, const char* key);

// Whether the field is present and not null.
bool isSet(const Json& object, const char* key);

} // namespace pos::app
