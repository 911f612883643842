// The business's registers, currency and locations, as the back office's settings read them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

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

} // namespace pos::app
