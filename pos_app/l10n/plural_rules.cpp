#include "pos_app/l10n/plural_rules.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {
namespace {

// The ICU locale whose rules a catalogue's language follows. The Portuguese texts are written as
// Portugal writes them, and Portugal counts 0 with the plural (Brazil, ICU's plain "pt", with 1).
std::string icuLocaleOf(std::string_view language)
{
    return language == "pt" ? "pt_PT" : std::string(language);
}

struct CachedRules {
    std::string language;
    std::unique_ptr<icu::PluralRules> rules;
};

// ICU's rules take some time to build, so each language's are built once and kept.
const icu::PluralRules& rulesFor(std::string_view language)
{
    static std::mutex mutex;
    static std::vector<CachedRules> cache;
    const std::lock_guard lock(mutex);
    for (const auto& entry : cache)
        if (entry.language == language)
            return *entry.rules;
    UErrorCode status = U_ZERO_ERROR;
    const std::string name(language);
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(
        icu::Locale(icuLocaleOf(language).c_str()), UPLURAL_TYPE_CARDINAL, status));
    if (U_FAILURE(status) || !rules)
        throw std::runtime_error("no plural rules for the language " + name);
    cache.push_back({name, std::move(rules)});
    return *cache.back().rules;
}

// ICU reads the count as a double, which holds whole numbers exactly only up to 2^53. The rules
// of the supported languages look at no more than the last six digits and at whether the count
// is small, so a large count is replaced by one with the same last six digits.
double operandOf(std::int64_t count)
{
    const std::uint64_t magnitude =
        count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    constexpr std::uint64_t large = 10'000'000;
    return static_cast<double>(magnitude < large ? magnitude : large + magnitude % 1'000'000);
}

PluralCategory categoryOfKeyword(const icu::UnicodeString& keyword)
{
    static const std::pair<const char16_t*, PluralCategory> keywords[] = {
        {u"zero", PluralCategory::zero}, {u"one", PluralCategory::one},
        {u"two", PluralCategory::two},   {u"few", PluralCategory::few},
        {u"many", PluralCategory::many},
    };
    for (const auto& [text, category] : keywords)
        if (keyword == icu::UnicodeString(text))
            return category;
    return PluralCategory::other;
}

bool gives(PluralForms given, PluralCategory category)
{
    return (given & formBit(category)) != 0;
}

} // namespace

PluralCategory pluralCategory(std::string_view language, std::int64_t count)
{
    return categoryOfKeyword(rulesFor(language).select(operandOf(count)));
}

PluralCategory choosePluralForm(std::int64_t count, PluralCategory category, PluralForms given)
{
    if (count == 0 && gives(given, PluralCategory::zero))
        return PluralCategory::zero;
    if (count == 1 && gives(given, PluralCategory::one))
        return PluralCategory::one;
    if (count == 2 && gives(given, PluralCategory::two))
        return PluralCategory::two;
    if (gives(given, category))
        return category;
    if (category == PluralCategory::two && gives(given, PluralCategory::few))
        return PluralCategory::few;
    return PluralCategory::other;
}

} // namespace pos::app
