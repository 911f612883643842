// Reading a sale's stored batch per line, on a held connection or as a job.
#include "pos_app/pos/sale_lots.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"

#include <nlohmann/json.hpp>

namespace pos::app {

std::map<std::int64_t, core::LineLot> saleLots(SqliteConnection& connection,
                                               const std::string& saleId)
{
    std::map<std::int64_t, core::LineLot> lots;
    // No stored value, or one that is not an object with a "lines" array, gives an empty map, so
    // callers cannot tell it from a sale without batches.
    const auto stored = DeviceValueAccess::jsonValue(connection, DeviceKeys::rvSaleLots(saleId));
    if (!stored || !stored->is_object() || !stored->contains("lines") ||
        !stored->at("lines").is_array())
        return lots;
    for (const auto& line : stored->at("lines")) {
        if (!line.is_object() || !line.contains("line_no") ||
            !line.at("line_no").is_number_integer())
            continue;
        // A later entry for the same line number replaces the earlier one.
        if (auto lot = core::LineLot::fromJson(line))
            lots.insert_or_assign(line.at("line_no").get<std::int64_t>(), std::move(*lot));
    }
    return lots;
}

QCoro::Task<std::map<std::int64_t, core::LineLot>> saleLots(AppDatabase& database,
                                                            std::string saleId)
{
    // Capturing by reference holds because saleId is the coroutine's own parameter and lives until
    // the awaited job is done.
    co_return co_await database.run(
        [&saleId](SqliteConnection& connection) { return saleLots(connection, saleId); });
}

} // namespace pos::app
