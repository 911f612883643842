// The stock as the back office reads it: what is low, the levels, the movements and the counts.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// A product's name and its variant's own name, each empty when the server has none.
struct VariantLabel {
    std::string productName;
    std::string ownName;

    // "name" and "product"."name" when they are texts; anything else reads as none, since the
    // label is only shown.
    static VariantLabel fromJson(const nlohmann::ordered_json& variant);
};

struct LowStockRow {
    std::string name;           // empty when the server has none
    std::string location;       // the place's name; empty when the server has none
    core::Decimal reorderLevel; // zero when absent
    core::Decimal onHand;       // zero when absent

    // The names texts when present, the quantities decimals (numbers or texts); a BadRow
    // otherwise.
    static LowStockRow fromJson(const nlohmann::ordered_json& row);
};

struct LevelAtPlace {
    std::string variantId; // empty when the server sent no variant id
    VariantLabel variant;
    std::string locationId; // in its text form; empty when absent
    core::Decimal quantity; // zero when absent

    static LevelAtPlace fromJson(const nlohmann::ordered_json& row);
};

struct StockMovement {
    std::string id;   // in its text form; empty when absent
    std::string type; // as sent; the screen names the types it knows
    VariantLabel variant;
    std::string locationId;            // in its text form; empty when absent
    std::string occurredAt;            // the server's time text; empty when absent
    std::optional<std::string> reason; // in its text form; none when null
    core::Decimal quantity;            // signed; zero when absent

    static StockMovement fromJson(const nlohmann::ordered_json& row);
};

// Where a count stands; any other status, or none, reads as cancelled.
enum class CountStatus { counting, completed, cancelled };

struct CountStanding {
    CountStatus status = CountStatus::cancelled;

    static CountStanding of(const nlohmann::ordered_json& status);
};

struct StockCountRow {
    std::string id;
    std::string number;   // in its text form, as the server numbers it
    std::string location; // the place's name; empty when the server has none
    CountStanding status;
    std::string itemsCount; // in its text form; empty when absent

    // "id" a required text; a BadRow otherwise, since the row opens the count by it.
    static StockCountRow fromJson(const nlohmann::ordered_json& row);
};

struct StockCountLine {
    std::string variantId;
    std::string name;                        // empty when the server has none
    std::optional<core::Decimal> expected;   // none when absent
    std::optional<core::Decimal> counted;    // none while not counted
    std::optional<core::Decimal> difference; // once the count is completed
};

struct StockCount {
    std::string number;
    std::string location;
    CountStanding status;
    std::vector<StockCountLine> lines; // in the server's order; none when "items" is absent

    // Only a count being counted takes quantities.
    bool isOpen() const { return status.status == CountStatus::counting; }

    // Each item an object with a "variant_id" text and decimal quantities; a BadRow otherwise,
    // so a count that does not read is shown as failed rather than with lines made up.
    static StockCount fromJson(const nlohmann::ordered_json& count);
};

} // namespace pos::app
