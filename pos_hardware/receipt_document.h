// A receipt as the till describes it, before it is turned into a printer's bytes or dots.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pos::hw {

// The index is the argument of the printer's justification command (0 left, 1 centre, 2 right);
// start and end follow the text direction in raster mode.
enum class LineAlign { start, center, end };

std::string_view alignName(LineAlign align);
std::string toString(LineAlign align); // "LineAlign.center"

// The paper in the printer: characters per line of the printer's own font, and dots per line.
class PaperWidth {
public:
    static const PaperWidth mm58;
    static const PaperWidth mm80;

    constexpr int index() const { return m_index; }
    constexpr int charsPerLine() const { return m_charsPerLine; }
    constexpr int dots() const { return m_dots; }
    std::string_view name() const; // "mm58", as settings store it

    friend constexpr bool operator==(PaperWidth, PaperWidth) = default;

private:
    constexpr PaperWidth(int index, int charsPerLine, int dots)
        : m_index(index), m_charsPerLine(charsPerLine), m_dots(dots)
    {
    }

    int m_index;
    int m_charsPerLine;
    int m_dots;
};

inline constexpr PaperWidth PaperWidth::mm58{0, 32, 384};
inline constexpr PaperWidth PaperWidth::mm80{1, 48, 576};

std::string toString(PaperWidth paper); // "PaperWidth.mm80"

// A paragraph; "\n" breaks lines. Large is double width and double height on the printer.
struct ReceiptText {
    QString text{};
    LineAlign align = LineAlign::start;
    bool bold = false;
    bool large = false;
};

// A label on the left and a value flush right on the label's last line, or on a line of its own
// when it does not fit there.
struct ReceiptColumns {
    QString left{};
    QString right{};
    bool bold = false;
};

// A full-width separator line.
struct ReceiptRule {
    friend constexpr bool operator==(ReceiptRule, ReceiptRule) = default;
};

// The one rule every document shares.
inline constexpr ReceiptRule receiptRule{};

// Vertical space; documents use one line.
struct ReceiptFeed {
    int lines = 1;
};

// The closed set of element kinds: the encoders visit exactly these four.
using ReceiptElement = std::variant<ReceiptText, ReceiptColumns, ReceiptRule, ReceiptFeed>;

struct ReceiptDocument {
    std::vector<ReceiptElement> elements{}; // top to bottom
    // The message catalogue's language that built it ("en", "ar"): decides right-to-left
    // layout, and some languages always print as a picture.
    QString language{};
};

} // namespace pos::hw
