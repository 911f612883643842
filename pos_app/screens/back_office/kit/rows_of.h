// The rows of a back-office list answer.
#pragma once

#include "pos_core/json.h"

#include <vector>

namespace pos::app {

// The objects of the answer's "data" list, in order, each a copy; an absent or null "data" is
// an empty list. A "data" that is no list, or an entry that is no object, is a core::TypeError:
// inside a loader it reaches the problem panel.
std::vector<Json> rowsOf(const Json& response);

// `rows` as they are, once each is an object whose "id" is a text: the rows whose id goes into
// a path. Any other row is a core::TypeError, so the list fails to load rather than offering a
// row nothing can be done with.
std::vector<Json> withTextIds(std::vector<Json> rows);

// The object under `key` of `row`, a copy; an empty object when it is absent or no object.
Json objectIn(const Json& row, const char* key);

// The answer's "data" object, a copy; anything else is a core::TypeError.
Json dataObjectOf(const Json& response);

} // namespace pos::app
