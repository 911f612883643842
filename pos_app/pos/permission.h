// The permission texts of a staff member's list that the till's writes test.
#pragma once

#include <string_view>

namespace pos::app::permission {

inline constexpr std::string_view discountsOverride = "discounts.override";
inline constexpr std::string_view salesVoid = "sales.void";
inline constexpr std::string_view returnsProcess = "returns.process";
inline constexpr std::string_view returnsApprove = "returns.approve";
inline constexpr std::string_view quotationsManage = "quotations.manage";
inline constexpr std::string_view shiftsManage = "shifts.manage";

} // namespace pos::app::permission
