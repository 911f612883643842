// Names and text forms of the receipt model's enums.
#include "pos_hardware/receipt_document.h"

#include "pos_hardware/enum_text.h"

#include <array>

namespace pos::hw {

// Gives alignments and paper widths their text forms. The alignment names are looked up by enum
// value, so both orders must stay the same.
std::string_view alignName(LineAlign align)
{
    static constexpr std::array<std::string_view, 3> names{"start", "center", "end"};
    return names.at(static_cast<std::size_t>(align));
}

std::string toString(LineAlign align)
{
    return enumText("LineAlign", alignName(align));
}

std::string_view PaperWidth::name() const
{
    // The private constructor leaves mm58 and mm80 as the only widths to tell apart; another needs
    // a branch here.
    return m_index == 0 ? "mm58" : "mm80";
}

std::string toString(PaperWidth paper)
{
    return enumText("PaperWidth", paper.name());
}

} // namespace pos::hw
