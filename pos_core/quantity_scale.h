// The one scale of every stored and computed quantity.
#pragma once

namespace pos::core {

// Quantities are kept and computed with three decimals (a thousandth of a unit or a kilogram).
inline constexpr int kQuantityScale = 3;

} // namespace pos::core
