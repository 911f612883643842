// Reading back the batch each line of a stored sale was sold from, for its returns and reprints.
#pragma once

#include "pos_core/line_lot.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <string>

namespace pos::app {

class AppDatabase;
class SqliteConnection;

// The batches recorded for the lines of a sale, by 1-based line number; entries that are not
// well formed are skipped.
std::map<std::int64_t, core::LineLot> saleLots(SqliteConnection& connection,
                                               const std::string& saleId);
QCoro::Task<std::map<std::int64_t, core::LineLot>> saleLots(AppDatabase& database,
                                                            std::string saleId);

} // namespace pos::app
