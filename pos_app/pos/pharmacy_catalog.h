// The pulled medicine profiles and batches, parsed all or nothing, for the pharmacy guard.
#pragma once

#include "pos_core/calendar_date.h"
#include "pos_core/decimal.h"
#include "pos_core/json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// How a medicine may be sold.
struct MedicineProfile {
    std::string variantId; // lower case
    std::string productClass;
    bool lotTracked = false;
    bool counterSellable = false;
    bool offlineSellable = false;

    bool operator==(const MedicineProfile&) const = default;
};

// A batch of a lot-tracked medicine.
struct LotOption {
    std::string id;        // lower case
    std::string variantId; // lower case
    std::string lotNumber;
    core::CalendarDate expiresOn;
    core::Decimal available; // base units, 3 decimals at most

    bool operator==(const LotOption&) const = default;
};

// The store's medicine profiles and batches as pulled.
struct PharmacyCatalog {
    std::map<std::string, MedicineProfile> profiles; // by lower-case variant id
    std::vector<LotOption> lots;                     // in the stored order

    // None unless the data is for this location and every entry is well formed: one bad
    // medicine or batch rejects the whole catalogue.
    static std::optional<PharmacyCatalog> parse(const Json& data,
                                                const std::optional<std::string>& locationId);

    const MedicineProfile* profile(std::string_view variantId) const; // any case
};

} // namespace pos::app
