// Which plural form a count takes: exact 0, 1 and 2 first, then the language's CLDR category.
#pragma once

#include <cstdint>
#include <string_view>

namespace pos::app {

// In the order of the forms in the message tables.
enum class PluralCategory : std::uint8_t { zero, one, two, few, many, other };

// One bit per category (1 << category) that a message gives in a language.
using PluralForms = std::uint8_t;

constexpr PluralForms formBit(PluralCategory category)
{
    return static_cast<PluralForms>(1u << static_cast<unsigned>(category));
}

// The CLDR cardinal category of a whole count in `language` ("ar", "ru" ...), by ICU's rules,
// made once per language. A negative count is judged by its magnitude. "pt" follows Portugal's
// rules (1 alone is one; 0 is other), as the Portuguese texts are European Portuguese.
PluralCategory pluralCategory(std::string_view language, std::int64_t count);

// The form a message shows for `count`: an exact 0, 1 or 2 takes the zero, one or two form where
// the message gives it; otherwise the count's category, two falling back to few and then to
// other, every other missing category straight to other. `given` must hold the other form.
PluralCategory choosePluralForm(std::int64_t count, PluralCategory category, PluralForms given);

} // namespace pos::app
