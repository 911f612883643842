// The business's customers, their groups and their invoices, as the back office reads them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace pos::app {

struct CustomerRow {
    std::string id;
    std::string name;  // empty when the server has none
    std::string phone; // empty when the server has none
    std::string email; // empty when the server has none
    // Minor units; none for a customer without an account to show.
    std::optional<std::int64_t> balance;

    // "id" is a required text, the others texts when present and "balance" a number of minor
    // units or null; a BadRow otherwise, so a balance that does not read is never shown as one.
    static CustomerRow fromJson(const nlohmann::ordered_json& row);
};

struct CustomerGroup {
    std::string id;
    std::string name;           // empty when the server has none
    std::int64_t customers = 0; // 0 when the server has no count

    static CustomerGroup fromJson(const nlohmann::ordered_json& row);
};

struct CustomerInvoice {
    std::string id;
    std::string number;      // in its text form, as the server numbers it
    std::string invoiceDate; // as sent; empty when absent
    std::string dueDate;     // as sent; empty when absent
    std::int64_t total = 0;  // minor units
    std::int64_t balance = 0;
    std::optional<std::int64_t> paid; // none when the server did not say
    bool isVoid = false;              // "voided_at" is not null

    // Unpaid only when the server says it was paid exactly nothing.
    bool unpaid() const { return paid == std::int64_t{0}; }

    // "id" a required text, "total" and "balance" required numbers of minor units.
    static CustomerInvoice fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
