#pragma once

#include "pos_core/json.h"

// Catalogue rows in the shape the server's pull pages send them, for seeding tests and
// benchmarks through writeCatalogRows. Defaults describe an ordinary sellable item.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::test {

struct TaxRow {
    std::string id;
    std::string name;
    std::string rate; // sent as text; the pull stores the text form of whatever is sent
    Json toJson() const;
};

struct UnitRow {
    std::string id;
    std::string name;
    std::optional<std::string> shortName{};
    bool allowsDecimal = false;
    Json toJson() const;
};

struct CategoryRow {
    std::string id;
    std::string name;
    std::optional<std::string> parentId{};
    Json toJson() const;
};

struct ProductRow {
    std::string id;
    std::string name;
    std::optional<std::string> categoryId{};
    std::optional<std::string> taxId{};
    bool taxInclusive = true;
    bool isActive = true;
    std::string approvalStatus = "approved";
    std::optional<std::string> unitId{};
    Json toJson() const;
};

struct VariantRow {
    std::string id;
    std::string productId;
    std::optional<std::string> name{};
    std::optional<std::string> sku{};
    std::int64_t price = 100;
    bool isActive = true;
    Json toJson() const;
};

struct PackSizeRow {
    std::string id;
    std::string variantId;
    std::string name;
    std::string quantity;
    std::optional<std::int64_t> price{};
    Json toJson() const;
};

struct BarcodeRow {
    std::string id;
    std::string variantId;
    std::string code;
    std::optional<std::string> packSizeId{};
    Json toJson() const;
};

struct StockRow {
    std::string variantId;
    std::string quantity;
    Json toJson() const;
};

// A row that the server marks deleted.
Json deletedRow(const std::string& id);

} // namespace pos::test
