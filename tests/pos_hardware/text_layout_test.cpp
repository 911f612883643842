// Word wrap and the label-and-value line of text mode.
#include "pos_hardware/escpos_encoder.h"

#include "pos_core/errors.h"

#include <gtest/gtest.h>

#include <vector>

namespace pos::test {
namespace {

using hw::EscPosEncoder;

// Pins down how `EscPosEncoder` breaks text into lines of a given width. `wrap` and `columns` each
// run through a table of cases, every row giving the input, the width and the exact lines
// expected, blanks included; a last test requires both to throw for widths 0 and -1.
TEST(TextLayout, Wrap)
{
    struct Case {
        const char* what;
        QString text;
        int width;
        QStringList lines;
    };
    const QString fiftyDigits = QString("0123456789").repeated(5);
    // Blanks count towards the width. In "aaaa  bbbb" at width 5 the first blank still fits and
    // stays on the line, while the second is dropped at the break. A word longer than the width
    // starts on a line of its own and is cut at every full width: ten digits at width 4 give 4, 4
    // and 2.
    const std::vector<Case> cases{
        {"fifty digits", fiftyDigits, 32, {fiftyDigits.first(32), fiftyDigits.sliced(32)}},
        {"words", "Paracetamol 500 mg tablets", 12, {"Paracetamol", "500 mg", "tablets"}},
        {"empty text", "", 12, {""}},
        {"empty middle paragraph", "a\n\nb", 12, {"a", "", "b"}},
        {"trailing line break", "abc\n", 12, {"abc", ""}},
        {"indentation kept on the first line", "  aaaa bbbb cccc", 10, {"  aaaa", "bbbb cccc"}},
        {"indentation as wide as the line dropped", "      ab", 6, {"ab"}},
        {"run of blanks kept", "a  b", 10, {"a  b"}},
        {"run of blanks at a break", "aaaa  bbbb", 5, {"aaaa ", "bbbb"}},
        {"long word in mid-line",
         "ab 0123456789ABCDEF cd",
         8,
         {"ab", "01234567", "89ABCDEF", "cd"}},
        {"long word after indentation", "  0123456789", 4, {"0123", "4567", "89"}},
        {"tab is no word break", "a\tb c", 3, {"a\tb", "c"}},
        {"width 1", "ab c", 1, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        // All rows share one assertion, so the trace is what tells which case failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EscPosEncoder::wrap(c.text, c.width), c.lines);
    }
    // A megabyte-long name arriving from the server is cut into lines like any long word.
    const QStringList pieces = EscPosEncoder::wrap(QString(1'000'000, 'x'), 48);
    // 20,833 full lines of 48 take 999,984 characters; the 16 left over make the last line.
    EXPECT_EQ(pieces.size(), 20'834);
    EXPECT_EQ(pieces.back(), QString(1'000'000 % 48, 'x'));
}

TEST(TextLayout, Columns)
{
    struct Case {
        const char* what;
        QString left;
        QString right;
        int width;
        QStringList lines;
    };
    // At width 32 these values leave a gap of 2, a gap of 1, and none at all, being 8 too long.
    const QString thirty = QString("V").repeated(30);
    const QString thirtyOne = QString("W").repeated(31);
    const QString forty = QString("X").repeated(40);
    // The value ends at the right edge and shares the label's last line only if at least one blank
    // stays between them. "Subtotal" and "1,234.50" take 8 each, leaving 16 blanks of 32; a label
    // of 30 with a value of 4 needs 35, so the value gets its own line after 28 blanks. The label
    // wraps at the full width, not at what the value leaves: "Ibuprofen 400 mg" fills all 16.
    const std::vector<Case> cases{
        {"side by side", "Subtotal", "1,234.50", 32, {"Subtotal" + QString(16, ' ') + "1,234.50"}},
        {"no blank left before the value",
         "Amoxicillin 250mg capsules x20",
         "9.99",
         32,
         {"Amoxicillin 250mg capsules x20", QString(28, ' ') + "9.99"}},
        {"label wraps at the full width",
         "Ibuprofen 400 mg film-coated tablets",
         "3.20",
         16,
         {"Ibuprofen 400 mg", "film-coated", "tablets     3.20"}},
        {"gap of two fits one letter", "a", thirty, 32, {"a " + thirty}},
        {"gap of two, two letters", "ab", thirty, 32, {"ab", "  " + thirty}},
        {"gap below two", "a", thirtyOne, 32, {"a", " " + thirtyOne}},
        {"value longer than the line printed whole", "Total", forty, 32, {"Total", forty}},
        {"empty label", "", "5.00", 12, {"        5.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EscPosEncoder::columns(c.left, c.right, c.width), c.lines);
    }
}

TEST(TextLayout, WidthBelowOneRefused)
{
    // Below 1, a long word would be cut into empty pieces forever.
    for (int width : {0, -1}) {
        // Each lambda has a type of its own; `std::function` gives both the one type the list
        // needs.
        for (const auto& layout :
             {std::function([&] { EscPosEncoder::wrap("abc", width); }),
              std::function([&] { EscPosEncoder::columns("a", "b", width); })}) {
            try {
                layout();
                // Reached only when nothing was thrown; it does not end the test, so the remaining
                // widths and calls still run.
                ADD_FAILURE() << "accepted width " << width;
            } catch (const core::ArgumentError& e) {
                EXPECT_EQ(e.name(), "width");
                // The error carries the refused width as text, so -1 is expected as "-1".
                EXPECT_EQ(e.value(), std::to_string(width));
            }
        }
    }
}

} // namespace
} // namespace pos::test
