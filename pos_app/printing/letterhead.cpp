// Reading the letterhead's texts from the stored device values.
#include "pos_app/printing/letterhead.h"

#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_core/json_member.h"
#include "pos_core/json_text.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// A stored value written by an older or broken build reads as absent: the receipt still shows
// and prints, only without that value's texts.
Json storedValue(SqliteConnection& connection, std::string_view key)
{
    try {
        return DeviceValueAccess::jsonValue(connection, key).value_or(Json());
    } catch (const core::JsonTextError&) {
        return Json();
    }
}

} // namespace

Letterhead readLetterhead(const Json& receipt, const Json& location, const Json& cashRegister)
{
    const Json& paper = core::member(core::member(receipt, "templates"), "80");
    return {
        .businessName = core::textMember(core::member(receipt, "business"), "name"),
        .header = core::textMember(paper, "header"),
        .taxNumber = core::textMember(paper, "tax_number"),
        .footer = core::textMember(paper, "footer"),
        .locationName = core::textMember(location, "name"),
        .registerName = core::textMember(cashRegister, "name"),
    };
}

Letterhead storedLetterhead(SqliteConnection& connection)
{
    return readLetterhead(storedValue(connection, DeviceKeys::receipt),
                          storedValue(connection, DeviceKeys::location),
                          storedValue(connection, DeviceKeys::cashRegister));
}

} // namespace pos::app
