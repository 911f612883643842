// Reading the pulled profiles and batches, refusing the whole list at the first entry that fails.
#include "pos_app/pos/pharmacy_catalog.h"

#include "pos_app/pos/pharmacy_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <string_view>

namespace pos::app {

namespace {

using namespace pharmacy_text;

// The type is tested first because get_ref throws on a value that holds no string. regex_match
// must cover the whole text, so a date followed by a time does not match.
bool matches(const Json& value, const std::regex& pattern)
{
    return value.is_string() && std::regex_match(value.get_ref<const std::string&>(), pattern);
}

std::optional<MedicineProfile> profileFrom(const Json& medicine)
{
    if (!medicine.is_object())
        return std::nullopt;
    const Json& variantId = member(medicine, "variant_id");
    const Json& productClass = member(medicine, "product_class");
    const Json& lotTracked = member(medicine, "lot_tracked");
    const Json& counter = member(medicine, "counter_sellable");
    const Json& offline = member(medicine, "offline_sellable");
    if (!isId(variantId) || !isTextOfLength(productClass, 1, SIZE_MAX) ||
        !lotTracked.is_boolean() || !counter.is_boolean() || !offline.is_boolean())
        return std::nullopt;
    // The id is lower-cased because it becomes the map key that lotFrom and profile() look up in
    // lower case. The product class keeps its case.
    return MedicineProfile{lowerCase(variantId.get<std::string>()), productClass.get<std::string>(),
                           lotTracked.get<bool>(), counter.get<bool>(), offline.get<bool>()};
}

std::optional<core::CalendarDate> expiryFrom(const Json& value)
{
    // Compiled once, at the first call. The pattern checks only the shape, so 2026-1-5 stops here
    // while 2026-13-01 passes and is left to the parser.
    static const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    if (!matches(value, date))
        return std::nullopt;
    try {
        return core::CalendarDate::parse(value.get<std::string>());
    } catch (const std::exception&) { // no real day, such as 2026-02-30
        return std::nullopt;
    }
}

// Digits, then optionally a point and one to three digits. Checked by hand: the standard
// regex engine recurses once per character of "\d+", so a long text from the server would
// exhaust the stack.
bool isQuantityText(const Json& value)
{
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto point = text.find('.');
    // Without a point, find gives npos and substr then takes the whole text, so "12" is checked as
    // whole digits only.
    const std::string_view whole = std::string_view(text).substr(0, point);
    if (whole.empty() || !std::all_of(whole.begin(), whole.end(), isDigit))
        return false;
    if (point == std::string::npos)
        return true;
    const std::string_view decimals = std::string_view(text).substr(point + 1);
    // "12.5" and "0.125" pass; "12." has no decimals and "1.2345" has too many. ".5" and "-1"
    // already failed on the whole part.
    return !decimals.empty() && decimals.size() <= 3 &&
        std::all_of(decimals.begin(), decimals.end(), isDigit);
}

// Reads one batch against the profiles gathered so far, so the medicines must be parsed before the
// batches.
std::optional<LotOption> lotFrom(const Json& lot,
                                 const std::map<std::string, MedicineProfile>& profiles)
{
    if (!lot.is_object())
        return std::nullopt;
    const Json& id = member(lot, "id");
    const Json& variantId = member(lot, "variant_id");
    const Json& lotNumber = member(lot, "lot_number");
    const Json& available = member(lot, "available");
    const auto expiresOn = expiryFrom(member(lot, "expires_on"));
    if (!isId(id) || !isId(variantId) || !isTextOfLength(lotNumber, 1, 60) || !expiresOn ||
        !isQuantityText(available))
        return std::nullopt;
    const std::string variant = lowerCase(variantId.get<std::string>());
    const auto profile = profiles.find(variant);
    // A batch of an unknown medicine, or of one that is not lot-tracked, counts as malformed and
    // so rejects the whole catalogue.
    if (profile == profiles.end() || !profile->second.lotTracked)
        return std::nullopt;
    return LotOption{lowerCase(id.get<std::string>()), variant, lotNumber.get<std::string>(),
                     *expiresOn, core::Decimal::parse(available.get<std::string>()).truncate(3)};
}

} // namespace

std::optional<PharmacyCatalog> PharmacyCatalog::parse(const Json& data,
                                                      const std::optional<std::string>& locationId)
{
    // The location id is tested for presence before it is dereferenced. The comparison is exact,
    // case included, and a location_id that is not text never equals it.
    if (!data.is_object() || !locationId || member(data, "location_id") != Json(*locationId))
        return std::nullopt;
    const Json& medicines = member(data, "medicines");
    const Json& lots = member(data, "lots");
    if (!medicines.is_array() || !lots.is_array())
        return std::nullopt;
    PharmacyCatalog catalog;
    for (const Json& medicine : medicines) {
        auto profile = profileFrom(medicine);
        if (!profile)
            return std::nullopt;
        // When two medicines carry the same id, also in different case, the later one replaces the
        // earlier.
        catalog.profiles.insert_or_assign(profile->variantId, std::move(*profile));
    }
    for (const Json& entry : lots) {
        auto lot = lotFrom(entry, catalog.profiles);
        if (!lot)
            return std::nullopt;
        // Batches are appended without a check for duplicates, and their order matters: the
        // guard's stable sort falls back on it for ties.
        catalog.lots.push_back(std::move(*lot));
    }
    return catalog;
}

// The pointer leads into this catalogue's map, so it must not outlive the catalogue. Null means
// the variant is no medicine, which the guard lets pass.
const MedicineProfile* PharmacyCatalog::profile(std::string_view variantId) const
{
    const auto found = profiles.find(pharmacy_text::lowerCase(variantId));
    return found == profiles.end() ? nullptr : &found->second;
}

} // namespace pos::app
