// A product of the catalogue as the back office reads it: its variants, their barcodes, pack
// sizes and stock per location. Money in integer minor units.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// A pack size of a variant, such as a box of 12.
struct PackInfo {
    std::string name;
    core::Decimal quantity; // base units in one pack
    std::optional<std::int64_t> price;

    // "id" and "name" are required texts, "quantity" a decimal (a FormatError otherwise, an
    // absent one too); a fractional price is cut toward zero.
    static PackInfo fromJson(const nlohmann::ordered_json& row);
};

struct VariantInfo {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> sku;
    std::int64_t price = 0;
    std::vector<std::string> barcodes;
    std::vector<PackInfo> packSizes;
    // Quantity per location id; none unless the server sent "stock" as a list, where a location
    // listed twice keeps its later quantity.
    std::optional<std::map<std::string, core::Decimal>> stock;

    // "id" is a required text and "price" a required number, cut toward zero; each barcode an
    // object with a text "code", each stock entry an object with a text "location_id".
    static VariantInfo fromJson(const nlohmann::ordered_json& row);
};

struct ProductInfo {
    std::string id;
    std::string name;
    bool isActive = true;                    // false only when the server says exactly false
    std::string approvalStatus = "approved"; // when the server leaves it out

    // Waiting for a manager's approval before it sells.
    bool awaitsApproval() const { return approvalStatus == "pending"; }
    std::vector<VariantInfo> variants;

    // "id" and "name" are required texts; every variant must be an object.
    static ProductInfo fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
