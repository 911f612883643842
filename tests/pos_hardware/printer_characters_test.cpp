// The code-page table against ICU's own code page 858, and the printable set over all of UTF-16.
#include "pos_hardware/escpos_encoder.h"
#include "pos_hardware/printer_characters.h"

#include <gtest/gtest.h>

#include <unicode/ucnv.h>

#include <memory>

namespace pos::test {
namespace {

using namespace pos::hw;

// Checks the printer's character table in three ways. ICU's ibm-858 converter encodes the entries
// marked as code page one at a time and must give the table's byte; a sweep of U+0000 to U+FFFF
// ties `EscPosEncoder::printable` to line feed, ASCII 32 to 126 and the table; and a few bytes are
// spelled out by hand. `ConverterClose` lets a `unique_ptr` own the C converter handle, so it is
// closed even when an ASSERT leaves the test early.
struct ConverterClose {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

TEST(PrinterCharacters, CodePageBytesAgreeWithIcu)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open("ibm-858", &status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    int codePageEntries = 0;
    for (const PrinterCharacter& entry : printerCharacters) {
        const bool guillemet = entry.codePoint == 0xAB || entry.codePoint == 0xBB;
        // The two guillemets are compared with ICU whatever source the table gives them; only
        // entries marked `codePage` count towards the 70.
        if (entry.source != CharacterSource::codePage && !guillemet)
            continue;
        codePageEntries += entry.source == CharacterSource::codePage;
        const UChar text[1] = {static_cast<UChar>(entry.codePoint)};
        char out[4] = {};
        // ICU calls return at once on a status that already holds a failure, so each conversion
        // starts from a fresh one.
        status = U_ZERO_ERROR;
        const int32_t length = ucnv_fromUChars(converter.get(), out, 4, text, 1, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(length, 1);
        // Where `char` is signed, 0x82 would read as -126 without the cast.
        EXPECT_EQ(static_cast<unsigned char>(out[0]), entry.byte)
            << "U+" << std::hex << static_cast<unsigned>(entry.codePoint);
    }
    EXPECT_EQ(codePageEntries, 70);
}

TEST(PrinterCharacters, PrintableExactlyForLineFeedAsciiAndTable)
{
    // The counter is wider than 16 bits, so it can pass 0xFFFF and end the loop.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const bool expected =
            c == '\n' || (c >= 32 && c <= 126) || printerCharacterByte(c).has_value();
        ASSERT_EQ(EscPosEncoder::printable(c), expected) << std::hex << static_cast<unsigned>(c);
    }
    // Being in code page 858 is not enough: ½ has a byte there, yet must be refused. The last
    // three lie beyond the sweep above.
    for (char32_t c : {U'Ð', U'Þ', U'ð', U'÷', U'þ', U'ª', U'º', U'½', U'\t', U'\r', U'\x7F',
                       char32_t{0x1F600}, char32_t{0x1F4B6}, char32_t{0x10FFFF}})
        EXPECT_FALSE(EscPosEncoder::printable(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : {U'é', U'ü', U'Ç', U'ñ', U'£', U'×', U'·', U'€', U'ÿ', U'\u2212', U'\u00A0'})
        EXPECT_TRUE(EscPosEncoder::printable(c)) << std::hex << static_cast<unsigned>(c);
}

TEST(PrinterCharacters, SpecimenBytes)
{
    const std::vector<std::pair<char32_t, int>> cases{
        {U'é', 0x82}, {U'ü', 0x81}, {U'Ç', 0x80}, {U'ñ', 0xA4}, {U'£', 0x9C},
        {U'×', 0x9E}, {U'·', 0xFA}, {U'€', 0xD5}, {U'ÿ', 0x98}, {U'»', 0xAF},
    };
    for (const auto& [c, byte] : cases)
        EXPECT_EQ(printerCharacterByte(c), byte);
}

} // namespace
} // namespace pos::test
