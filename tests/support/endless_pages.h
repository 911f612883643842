// A list endpoint of the fake server whose pages never end, so a list read of it is cut short.
#pragma once

#include "pos_core/json.h"

#include <QString>

#include <functional>

namespace pos::test {

class FakeBusinessServer;

// From now on GET `apiPath` answers page n (1 when not asked) with the one row `rowOf(n)` and
// says a thousand pages follow, so a reader of every page stops at its limit.
void serveEndlessPages(FakeBusinessServer& server, const QString& apiPath,
                       std::function<Json(int page)> rowOf);

} // namespace pos::test
