#include "pos_app/pos/pharmacy_catalog.h"

#include "pos_app/pos/pharmacy_text.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace pos::app {

namespace {

using Json = nlohmann::ordered_json;
using namespace pharmacy_text;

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
    return MedicineProfile{lowerCase(variantId.get<std::string>()), productClass.get<std::string>(),
                           lotTracked.get<bool>(), counter.get<bool>(), offline.get<bool>()};
}

std::optional<core::CalendarDate> expiryFrom(const Json& value)
{
    static const std::regex date(R"(\d{4}-\d{2}-\d{2})");
    if (!matches(value, date))
        return std::nullopt;
    try {
        return core::CalendarDate::parse(value.get<std::string>());
    } catch (const std::exception&) { // no real day, such as 2026-02-30
        return std::nullopt;
    }
}

std::optional<LotOption> lotFrom(const Json& lot,
                                 const std::map<std::string, MedicineProfile>& profiles)
{
    static const std::regex quantity(R"(\d+(\.\d{1,3})?)");
    if (!lot.is_object())
        return std::nullopt;
    const Json& id = member(lot, "id");
    const Json& variantId = member(lot, "variant_id");
    const Json& lotNumber = member(lot, "lot_number");
    const Json& available = member(lot, "available");
    const auto expiresOn = expiryFrom(member(lot, "expires_on"));
    if (!isId(id) || !isId(variantId) || !isTextOfLength(lotNumber, 1, 60) || !expiresOn ||
        !matches(available, quantity))
        return std::nullopt;
    const std::string variant = lowerCase(variantId.get<std::string>());
    const auto profile = profiles.find(variant);
    if (profile == profiles.end() || !profile->second.lotTracked)
        return std::nullopt;
    return LotOption{lowerCase(id.get<std::string>()), variant, lotNumber.get<std::string>(),
                     *expiresOn, core::Decimal::parse(available.get<std::string>()).truncate(3)};
}

} // namespace

std::optional<PharmacyCatalog> PharmacyCatalog::parse(const Json& data,
                                                      const std::optional<std::string>& locationId)
{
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
        catalog.profiles.insert_or_assign(profile->variantId, std::move(*profile));
    }
    for (const Json& entry : lots) {
        auto lot = lotFrom(entry, catalog.profiles);
        if (!lot)
            return std::nullopt;
        catalog.lots.push_back(std::move(*lot));
    }
    return catalog;
}

const MedicineProfile* PharmacyCatalog::profile(std::string_view variantId) const
{
    const auto found = profiles.find(pharmacy_text::lowerCase(variantId));
    return found == profiles.end() ? nullptr : &found->second;
}

} // namespace pos::app
