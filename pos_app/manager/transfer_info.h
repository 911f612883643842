// A stock transfer between two locations of the business, with its lines.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct TransferLine {
    std::string label; // empty when the server has none
    core::Decimal quantity;

    // "variant_id" is a required text and "quantity" a decimal; a BadRow or FormatError
    // otherwise.
    static TransferLine fromJson(const nlohmann::ordered_json& row);
};

struct TransferInfo {
    std::string id;
    std::string number; // the text form of "number", so an absent one reads "null"
    std::string fromLocationId;
    std::string toLocationId;
    std::string status; // as the server sends it: "draft", "sent", "received", "cancelled", ...
    std::optional<std::string> note;
    std::vector<TransferLine> items;

    // "id", both location ids and "status" are required texts; every item must be an object.
    static TransferInfo fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
