// The till's own location on the server: its id, which the stock forms start on (its name is
// among the till's facts, `tillFactsProvider`).
#pragma once

#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace pos::app {

// The "id" of the device value "location"; none when the value or its id is absent. A value that
// is not an object, or an id that is not a text, fails with a FormatError.
QCoro::Task<std::optional<std::string>> tillLocationId(Providers& providers);

} // namespace pos::app
