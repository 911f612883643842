// The permission texts of a staff member's list that the till's writes test.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace pos::app::permission {

inline constexpr std::string_view discountsOverride = "discounts.override";
inline constexpr std::string_view salesVoid = "sales.void";
inline constexpr std::string_view returnsProcess = "returns.process";
inline constexpr std::string_view returnsApprove = "returns.approve";
inline constexpr std::string_view quotationsManage = "quotations.manage";
inline constexpr std::string_view shiftsManage = "shifts.manage";

// The permissions column is the server's list encoded again; a null (or anything but a list)
// grants nothing, and entries that are not text name no permission. Throws the JSON decoder's
// error for text that is not JSON.
std::set<std::string> permissionSet(const std::string& stored);

} // namespace pos::app::permission
