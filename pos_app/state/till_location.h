// The till's own location on the server: its id, which the stock forms start on, and its name,
// which the back office's home greets a till before its shift with.
#pragma once

#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace pos::app {

// The "id" of the device value "location"; none when the value or its id is absent. A value that
// is not an object, or an id that is not a text, fails with a FormatError.
QCoro::Task<std::optional<std::string>> tillLocationId(Providers& providers);

// The "name" of the device value "location", read again with the device values; empty when
// the value or its name is absent or not of its kind (the home then names the business).
extern const FutureProvider<std::string> tillStoreNameProvider;

} // namespace pos::app
