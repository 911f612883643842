// Stock level changes collected during a write and applied in one pass at its end.
#pragma once

#include "pos_core/decimal.h"

#include <string>
#include <utility>
#include <vector>

namespace pos::app {

class SqliteConnection;

// The stock level changes of one write, applied together in its transaction: the stored levels
// of all its variants read in one statement, each changed level written once. Each variant's
// level takes its changes in the order they were added, each at scale 3, as if written one after
// the other. A variant without a stored level keeps none; a level that does not read counts as
// none, as the catalogue shows it, until the server sends a new one: the write goes through.
// There is no lower bound: stock may go below zero.
class StockChanges {
public:
    void add(const std::string& variantId, const core::Decimal& delta);
    void apply(SqliteConnection& connection) const;

private:
    // Per variant, in the order first seen, its changes in the order added.
    std::vector<std::pair<std::string, std::vector<core::Decimal>>> m_changes;
};

} // namespace pos::app
