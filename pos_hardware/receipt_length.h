// The longest receipt either printing mode takes: one job must never hold the printer queue
// (and every later print and drawer kick behind it) for minutes.
#pragma once

#include <stdexcept>

namespace pos::hw {

// Printers feed 8 dots a millimetre; no document is printed longer than 3 m of paper.
inline constexpr int longestReceiptDots = 3000 * 8;

// A text-mode line at the printer's default spacing of 1/6 inch (203 dots an inch), rounded
// up; a double-height line takes two.
inline constexpr int textLineDots = 34;

// A document that would take more than longestReceiptDots of paper: nothing is sent.
class ReceiptTooLong : public std::runtime_error {
public:
    ReceiptTooLong() : std::runtime_error("The document would take more than 3 m of paper") {}
};

} // namespace pos::hw
