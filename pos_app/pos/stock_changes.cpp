// Collecting stock changes by variant and writing the new levels in one pass.
#include "pos_app/pos/stock_changes.h"

#include "pos_app/data/bound_values.h"
#include "pos_app/data/sqlite_connection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>

namespace pos::app {

namespace {

// The stored levels that read as decimal numbers, by variant id.
std::map<std::string, core::Decimal, std::less<>> storedLevels(SqliteConnection& connection,
                                                               const nlohmann::json& variantIds)
{
    // The ids travel as one JSON array that json_each unpacks, so the statement has a single
    // parameter however many variants there are.
    auto read = connection.prepare("SELECT variant_id, quantity FROM stock_levels "
                                   "WHERE variant_id IN (SELECT value FROM json_each(?))");
    read.bind(1, variantIds.dump());
    std::map<std::string, core::Decimal, std::less<>> levels;
    while (read.step()) {
        // A quantity that does not parse is left out, and apply then treats the variant as having
        // no level.
        if (const auto level = core::Decimal::tryParse(read.text(1)))
            levels.emplace(read.text(0), *level);
    }
    return levels;
}

} // namespace

void StockChanges::add(const std::string& variantId, const core::Decimal& delta)
{
    // A linear search keeps the variants in the order they were first added and gathers later
    // deltas under the same entry.
    auto variant = std::find_if(m_changes.begin(), m_changes.end(),
                                [&](const auto& changes) { return changes.first == variantId; });
    if (variant == m_changes.end())
        variant = m_changes.insert(m_changes.end(), {variantId, {}});
    variant->second.push_back(delta);
}

void StockChanges::apply(SqliteConnection& connection) const
{
    if (m_changes.empty())
        return;
    nlohmann::json variantIds = nlohmann::json::array();
    for (const auto& [variantId, deltas] : m_changes)
        variantIds.push_back(variantId);
    // Every level is read before the first write.
    const auto levels = storedLevels(connection, variantIds);
    auto write = connection.prepare("UPDATE stock_levels SET quantity = ? WHERE variant_id = ?");
    for (const auto& [variantId, deltas] : m_changes) {
        const auto stored = levels.find(variantId);
        // No row is created for a variant without a level, and an unreadable quantity stays as it
        // is.
        if (stored == levels.end())
            continue;
        core::Decimal level = stored->second;
        // Deltas are added in the order they came: a level of 10 with -2 and 0.5 goes to 8, then
        // 8.5, and is written once.
        for (const core::Decimal& delta : deltas)
            level = level.add(delta, 3);
        runWith(write, level.toString(), variantId);
    }
}

} // namespace pos::app
