// Trimming a typed reason or search: Unicode white space at both ends goes, the rest stays.
#include "pos_app/pos/text_trim.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Trimming stops at the first character from each end that is not white space, so blanks beyond a
// broken byte stay too.
TEST(TextTrim, TakesUnicodeWhiteSpaceOffBothEndsAndKeepsEverythingElse)
{
    // White space is judged by whole UTF-8 characters: a no-break space is C2 A0, so a lone A0 or
    // C2 is none. C0 A0 carries the bits of an ordinary space (0x20) in two bytes, which is not
    // valid UTF-8, and is kept.
    const struct {
        const char* what;
        std::string typed;
        std::string kept;
    } cases[] = {
        {"ASCII white space", " \t\r\n\f\vdamaged\t ", "damaged"},
        {"no-break spaces only", "\u00a0\u00a0", ""},
        {"no-break, narrow no-break and ideographic spaces", "\u00a0\u202f\u3000late\u2007",
         "late"},
        {"line and paragraph separators", "\u2028wrong item\u2029", "wrong item"},
        {"spaces inside are kept", "\u00a0two\u00a0 words ", "two\u00a0 words"},
        {"a letter outside ASCII at an end", "\u00e9t\u00e9", "\u00e9t\u00e9"},
        {"a zero-width space is no white space", "\u200bx", "\u200bx"},
        {"broken bytes are kept", "\xa0 x \xc2", "\xa0 x \xc2"},
        {"an overlong space is kept", "\xc0\xa0x", "\xc0\xa0x"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::trimmed(c.typed), c.kept);
    }
}

} // namespace
} // namespace pos::test
