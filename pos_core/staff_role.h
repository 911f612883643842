// The roles a member of the business holds, as one type for the till and the back office; the
// server names them in words, read once where its answer is read.
#pragma once

#include <string_view>

namespace pos::core {

enum class StaffRole { owner, manager, cashier, stockClerk, other };

// "owner", "manager", "cashier" and "stock_clerk"; any other word, "" included, is `other`.
// The comparison is exact.
StaffRole staffRoleOf(std::string_view word);
// The server's word for a role; `other` has none and gives "".
std::string_view wordOf(StaffRole role);

} // namespace pos::core
