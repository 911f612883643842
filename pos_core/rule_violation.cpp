// A rule violation's message made from its code and field.
#include "pos_core/rule_violation.h"

namespace pos::core {

RuleViolation::RuleViolation(std::string_view code, std::optional<std::string> field)
    : m_code(code), m_field(std::move(field))
{
    m_text = "RuleViolation(" + m_code + (m_field ? ", " + *m_field : std::string()) + ")";
}

} // namespace pos::core
