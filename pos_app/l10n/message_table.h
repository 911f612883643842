// The generated per-language data behind AppLocalizations: every text split into literal and
// parameter pieces when the program is built, so a text is never scanned at run time.
#pragma once

#include "pos_app/l10n/message_ids.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pos::app {

// A literal (text, length in UTF-16 units) or, when param >= 0, the place of a parameter.
struct MessagePiece {
    const char16_t* text;
    std::uint32_t length;
    std::int32_t param;
};

// The pieces of one text; count 0 means the language gives no such plural form.
struct TextRange {
    std::uint32_t first;
    std::uint32_t count;
};

struct LanguageTable {
    const char* code; // "ar", also the locale name given to the plural rules
    const MessagePiece* pieces;
    const TextRange* texts; // by slot: MessageInfo::firstSlot, plus the plural form's index
};

inline constexpr std::size_t maxMessageParams = 4;

// What a message is, the same in every language.
struct MessageInfo {
    const char* key;
    std::uint16_t firstSlot;
    std::uint8_t paramCount;
    std::int8_t countParam; // the plural count's parameter index, or -1 for a message without forms
    // One letter per parameter: 't' text, 'i' integer, and the texts a right-to-left language
    // sets apart: 'd' a date or time, 'a' an amount, 'c' a code (a document number, a barcode).
    const char* paramKinds;
    std::array<const char*, maxMessageParams> paramNames;
};

extern const MessageInfo messageInfos[messageCount];
extern const LanguageTable* const languageTables[];
extern const std::size_t languageTableCount;

} // namespace pos::app
