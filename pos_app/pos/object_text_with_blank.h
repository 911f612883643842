// A record's JSON text written before its transaction with one member left to fill in
// there, so the transaction serialises nothing but the number it decides.
#pragma once

#include "pos_core/json.h"

#include <string>
#include <string_view>

namespace pos::app {

// The compact text of a JSON object with the value of one top-level member left blank, written
// once and filled in later: filled(v) is the text dump() gives for the object with that member
// set to v. A write builds its record's text before its transaction and fills in there only
// what the transaction decides (a document number).
class ObjectTextWithBlank {
public:
    // Throws std::invalid_argument when the value is no object or has no such member.
    ObjectTextWithBlank(const Json& object, std::string_view blankKey);

    std::string filled(const Json& value) const;

private:
    std::string m_before; // up to the blank member's colon
    std::string m_after;  // from the character after its value
};

} // namespace pos::app
