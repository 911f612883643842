// The business's registers, currency and locations, as the back office's settings read them.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pos::app {

struct RegisterRow {
    std::string id;
    std::string name;          // empty when the server has none
    std::string locationId;    // the store's id; empty when the server has none
    std::string receiptPrefix; // empty when the server has none
    bool active = true;        // false only when the server says exactly false
    // The name of the device that holds the register (empty when it has none); none when no
    // device holds it.
    std::optional<std::string> holder;

    // "id" is a required text, "activation" and its "device" objects or null; a BadRow
    // otherwise.
    static RegisterRow fromJson(const nlohmann::ordered_json& row);
};

struct BusinessCurrency {
    std::string code;    // empty when the server has none
    bool locked = false; // true only when the server says exactly true

    static BusinessCurrency fromJson(const nlohmann::ordered_json& data);
};

// A location with what the settings show of it; each optional text is none unless the server
// sent a text.
struct StoreLocation {
    std::string id;
    std::string name; // empty when the server has none
    std::optional<std::string> type;
    std::optional<std::string> code;
    std::optional<std::string> address;
    std::optional<std::string> phone;
    bool active = true; // false only when the server says exactly false

    // "id" is a required text; a BadRow otherwise.
    static StoreLocation fromJson(const nlohmann::ordered_json& row);
};

// A receipt template, one per paper width.
struct ReceiptTemplate {
    std::string paperWidth; // its name: "58", "80"
    std::string header;     // empty when the server has none
    std::string footer;
    std::string taxNumber;
    bool showLogo = false; // true only when the server says exactly true

    // "paper_width" a text or a number, which names the template: a BadRow otherwise, as a
    // template without one cannot be saved.
    static ReceiptTemplate fromJson(const nlohmann::ordered_json& row);
};

// The POS settings: the largest discount of each role, the refund above which a manager
// approves, and the days a quotation stays valid.
struct PosSettings {
    static constexpr std::int64_t defaultQuotationDays = 7;

    // Role name and its percent, in the server's order of the roles; a null percent is 0.
    std::vector<std::pair<std::string, core::Decimal>> discountLimits;
    std::int64_t refundApprovalThreshold = 0;                  // minor units; 0 when absent or null
    std::int64_t quotationValidityDays = defaultQuotationDays; // when absent or null

    // "discount_limits" an object or null, each percent a number or a text that reads as one,
    // the threshold and the days numbers or null; a BadRow otherwise, so a figure that does not
    // read fails the load rather than being saved back as another.
    static PosSettings fromJson(const nlohmann::ordered_json& data);
};

// A save of the POS settings: each role's percent as the person typed it, for the server to
// judge, the threshold in minor units and the days a whole number.
struct PosSettingsSave {
    std::vector<std::pair<std::string, std::string>> discountLimits;
    std::int64_t refundApprovalThreshold = 0;
    std::int64_t quotationValidityDays = PosSettings::defaultQuotationDays;
};

} // namespace pos::app
