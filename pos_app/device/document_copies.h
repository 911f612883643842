// The till's copies of the store's recent sales and open quotations.
#pragma once

#include "pos_app/device/pull_page.h"
#include "pos_app/device/pulled_row.h"

#include <string>
#include <vector>

namespace pos::app {

class SqliteConnection;

// The ids of the returns the server has taken in: the "return_id" of every synced
// "return.completed" outbox record. Throws a TypeError for such a record without one.
std::vector<std::string> deliveredReturnIds(SqliteConnection& connection);

// On the caller's transaction: marks those returns reflected, then replaces store_sales and
// open_quotations with the pulled rows, each row kept whole as its document; a list cut short
// only adds and replaces copies. A row that cannot be stored is left out, and a repeated id
// replaces the earlier row; both are noted.
PullNotes replaceDocumentCopies(SqliteConnection& connection,
                                const std::vector<std::string>& deliveredReturns,
                                const PulledList& sales, const PulledList& quotations);

} // namespace pos::app
