// A line's batch written to and read from its JSON form.
#include "pos_core/line_lot.h"

#include <nlohmann/json.hpp>

namespace pos::core {
namespace {

std::optional<std::string> textAt(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // The type is tested before get, which would throw on a null or a number; such a value reads
    // as none, just like a missing key.
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

} // namespace

Json LineLot::toJson() const
{
    return {{"lot_id", lotId}, {"lot_number", lotNumber}, {"expires_on", expiresOn}};
}

std::optional<LineLot> LineLot::fromJson(const Json& value)
{
    if (!value.is_object())
        return std::nullopt;
    auto lotId = textAt(value, "lot_id");
    auto lotNumber = textAt(value, "lot_number");
    auto expiresOn = textAt(value, "expires_on");
    // Presence is tested, not content: empty texts pass, so what toJson writes for a default
    // LineLot reads back.
    if (!lotId || !lotNumber || !expiresOn)
        return std::nullopt;
    return LineLot{std::move(*lotId), std::move(*lotNumber), std::move(*expiresOn)};
}

} // namespace pos::core
