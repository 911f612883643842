// The characters that text mode prints beyond ASCII, with the byte the printer gets for each.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace pos::hw {

enum class CharacterSource {
    codePage,   // the character's own position in code page 858
    substitute, // a look-alike the code page has (a no-break space prints as a blank)
};

struct PrinterCharacter {
    char32_t codePoint;
    std::uint8_t byte;
    CharacterSource source;
};

// Sorted by code point. « and » are substitutes that happen to sit at their own code-page
// positions; the other code-page characters (box drawing, ª º ½ and the like) are left out on
// purpose, so text using them prints as a picture instead.
inline constexpr auto printerCharacters = std::to_array<PrinterCharacter>({
    {0x00A0, 0x20, CharacterSource::substitute}, // U+00A0
    {0x00A1, 0xAD, CharacterSource::codePage},   // ¡
    {0x00A2, 0xBD, CharacterSource::codePage},   // ¢
    {0x00A3, 0x9C, CharacterSource::codePage},   // £
    {0x00A5, 0xBE, CharacterSource::codePage},   // ¥
    {0x00A9, 0xB8, CharacterSource::codePage},   // ©
    {0x00AB, 0xAE, CharacterSource::substitute}, // «
    {0x00B0, 0xF8, CharacterSource::codePage},   // °
    {0x00B1, 0xF1, CharacterSource::codePage},   // ±
    {0x00B5, 0xE6, CharacterSource::codePage},   // µ
    {0x00B7, 0xFA, CharacterSource::codePage},   // ·
    {0x00BB, 0xAF, CharacterSource::substitute}, // »
    {0x00BF, 0xA8, CharacterSource::codePage},   // ¿
    {0x00C0, 0xB7, CharacterSource::codePage},   // À
    {0x00C1, 0xB5, CharacterSource::codePage},   // Á
    {0x00C2, 0xB6, CharacterSource::codePage},   // Â
    {0x00C3, 0xC7, CharacterSource::codePage},   // Ã
    {0x00C4, 0x8E, CharacterSource::codePage},   // Ä
    {0x00C5, 0x8F, CharacterSource::codePage},   // Å
    {0x00C6, 0x92, CharacterSource::codePage},   // Æ
    {0x00C7, 0x80, CharacterSource::codePage},   // Ç
    {0x00C8, 0xD4, CharacterSource::codePage},   // È
    {0x00C9, 0x90, CharacterSource::codePage},   // É
    {0x00CA, 0xD2, CharacterSource::codePage},   // Ê
    {0x00CB, 0xD3, CharacterSource::codePage},   // Ë
    {0x00CC, 0xDE, CharacterSource::codePage},   // Ì
    {0x00CD, 0xD6, CharacterSource::codePage},   // Í
    {0x00CE, 0xD7, CharacterSource::codePage},   // Î
    {0x00CF, 0xD8, CharacterSource::codePage},   // Ï
    {0x00D1, 0xA5, CharacterSource::codePage},   // Ñ
    {0x00D2, 0xE3, CharacterSource::codePage},   // Ò
    {0x00D3, 0xE0, CharacterSource::codePage},   // Ó
    {0x00D4, 0xE2, CharacterSource::codePage},   // Ô
    {0x00D5, 0xE5, CharacterSource::codePage},   // Õ
    {0x00D6, 0x99, CharacterSource::codePage},   // Ö
    {0x00D7, 0x9E, CharacterSource::codePage},   // ×
    {0x00D8, 0x9D, CharacterSource::codePage},   // Ø
    {0x00D9, 0xEB, CharacterSource::codePage},   // Ù
    {0x00DA, 0xE9, CharacterSource::codePage},   // Ú
    {0x00DB, 0xEA, CharacterSource::codePage},   // Û
    {0x00DC, 0x9A, CharacterSource::codePage},   // Ü
    {0x00DD, 0xED, CharacterSource::codePage},   // Ý
    {0x00DF, 0xE1, CharacterSource::codePage},   // ß
    {0x00E0, 0x85, CharacterSource::codePage},   // à
    {0x00E1, 0xA0, CharacterSource::codePage},   // á
    {0x00E2, 0x83, CharacterSource::codePage},   // â
    {0x00E3, 0xC6, CharacterSource::codePage},   // ã
    {0x00E4, 0x84, CharacterSource::codePage},   // ä
    {0x00E5, 0x86, CharacterSource::codePage},   // å
    {0x00E6, 0x91, CharacterSource::codePage},   // æ
    {0x00E7, 0x87, CharacterSource::codePage},   // ç
    {0x00E8, 0x8A, CharacterSource::codePage},   // è
    {0x00E9, 0x82, CharacterSource::codePage},   // é
    {0x00EA, 0x88, CharacterSource::codePage},   // ê
    {0x00EB, 0x89, CharacterSource::codePage},   // ë
    {0x00EC, 0x8D, CharacterSource::codePage},   // ì
    {0x00ED, 0xA1, CharacterSource::codePage},   // í
    {0x00EE, 0x8C, CharacterSource::codePage},   // î
    {0x00EF, 0x8B, CharacterSource::codePage},   // ï
    {0x00F1, 0xA4, CharacterSource::codePage},   // ñ
    {0x00F2, 0x95, CharacterSource::codePage},   // ò
    {0x00F3, 0xA2, CharacterSource::codePage},   // ó
    {0x00F4, 0x93, CharacterSource::codePage},   // ô
    {0x00F5, 0xE4, CharacterSource::codePage},   // õ
    {0x00F6, 0x94, CharacterSource::codePage},   // ö
    {0x00F8, 0x9B, CharacterSource::codePage},   // ø
    {0x00F9, 0x97, CharacterSource::codePage},   // ù
    {0x00FA, 0xA3, CharacterSource::codePage},   // ú
    {0x00FB, 0x96, CharacterSource::codePage},   // û
    {0x00FC, 0x81, CharacterSource::codePage},   // ü
    {0x00FD, 0xEC, CharacterSource::codePage},   // ý
    {0x00FF, 0x98, CharacterSource::codePage},   // ÿ
    {0x2013, 0x2D, CharacterSource::substitute}, // –
    {0x2014, 0x2D, CharacterSource::substitute}, // —
    {0x2018, 0x27, CharacterSource::substitute}, // ‘
    {0x2019, 0x27, CharacterSource::substitute}, // ’
    {0x201C, 0x22, CharacterSource::substitute}, // “
    {0x201D, 0x22, CharacterSource::substitute}, // ”
    {0x202F, 0x20, CharacterSource::substitute}, //  
    {0x20AC, 0xD5, CharacterSource::codePage},   // €
    {0x2212, 0x2D, CharacterSource::substitute}, // −
});

static_assert(std::ranges::is_sorted(printerCharacters, {}, &PrinterCharacter::codePoint));

// The byte for a character of the table, or none.
constexpr std::optional<std::uint8_t> printerCharacterByte(char32_t codePoint)
{
    const auto it =
        std::ranges::lower_bound(printerCharacters, codePoint, {}, &PrinterCharacter::codePoint);
    if (it == printerCharacters.end() || it->codePoint != codePoint)
        return std::nullopt;
    return it->byte;
}

} // namespace pos::hw
