// Serialising the object once around its blank member, which the transaction fills in later.
#include "pos_app/pos/object_text_with_blank.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pos::app {

ObjectTextWithBlank::ObjectTextWithBlank(const Json& object, std::string_view blankKey)
{
    if (!object.is_object())
        throw std::invalid_argument("Only an object's text has members to leave blank");
    // As dump() writes an object without indentation: no space after a comma or colon.
    std::string text = "{";
    bool blankSeen = false;
    for (const auto& [key, value] : object.items()) {
        if (text.size() > 1 || blankSeen)
            text += ',';
        text += Json(key).dump();
        text += ':';
        if (!blankSeen && key == blankKey) {
            blankSeen = true;
            m_before = std::move(text);
            text.clear();
        } else {
            text += value.dump();
        }
    }
    if (!blankSeen)
        throw std::invalid_argument("The object has no member " + std::string(blankKey));
    m_after = std::move(text) + '}';
}

std::string ObjectTextWithBlank::filled(const Json& value) const
{
    return m_before + value.dump() + m_after;
}

} // namespace pos::app
