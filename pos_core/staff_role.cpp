// The roles and the server's words for them.
#include "pos_core/staff_role.h"

#include <array>
#include <utility>

namespace pos::core {

namespace {

// Translates roles and words in both directions by scanning one table, so the two cannot drift
// apart. StaffRole::other has no row: an unknown word falls through to it, and it falls through to
// an empty word.
constexpr std::array<std::pair<StaffRole, std::string_view>, 4> words{{
    {StaffRole::owner, "owner"},
    {StaffRole::manager, "manager"},
    {StaffRole::cashier, "cashier"},
    {StaffRole::stockClerk, "stock_clerk"},
}};

} // namespace

StaffRole staffRoleOf(std::string_view word)
{
    for (const auto& [role, known] : words)
        if (word == known)
            return role;
    return StaffRole::other;
}

std::string_view wordOf(StaffRole role)
{
    for (const auto& [known, word] : words)
        if (known == role)
            return word;
    return {};
}

} // namespace pos::core
