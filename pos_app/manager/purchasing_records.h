// The buying side as the back office reads it: suppliers and their statements, what is owed to
// them, and purchase orders.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

struct Supplier {
    std::string id;   // in its text form; empty when absent
    std::string name; // empty when the server has none
    // The contact facts that are texts; none for anything else.
    std::optional<std::string> contactName;
    std::optional<std::string> phone;
    std::optional<std::string> email;
    std::optional<std::string> address;
    std::optional<std::string> taxNumber;
    std::optional<std::int64_t> paymentTermsDays; // none unless a whole number

    static Supplier fromJson(const nlohmann::ordered_json& row);
};

// What an entry of a supplier's account records, by the "type" the server gives it. A type this
// app does not know is `other`: it is still an amount off the account, but named by no kind it
// might not be.
enum class SupplierEntryKind { bill, payment, goodsReturn, other };

// A supplier's account: every figure a whole number of minor units.
struct SupplierStatement {
    Supplier supplier;
    std::int64_t owed = 0; // the closing balance; 0 when absent
    struct Entry {
        std::string number; // in its text form
        std::string date;   // as sent
        SupplierEntryKind kind = SupplierEntryKind::other;
        std::int64_t amount = 0; // debit plus credit
        std::int64_t balance = 0;
    };
    std::vector<Entry> entries; // in the server's order

    // The "data" object: "supplier" an object, "entries" a list of objects each with a
    // "balance"; a figure that does not read, or a sum past 64 bits, is a BadRow.
    static SupplierStatement fromJson(const nlohmann::ordered_json& data);
};

// What is owed to the suppliers, in all and by supplier.
struct Payables {
    struct Owed {
        std::string supplierId; // in its text form
        std::string name;       // in its text form
        std::int64_t total = 0;
        std::int64_t notDue = 0;
    };
    Owed totals;
    std::vector<Owed> suppliers; // in the server's order

    // The "data" object: every row an object with the numbers "total" and "not_due".
    static Payables fromJson(const nlohmann::ordered_json& data);
};

// Where a purchase order stands; any other status, or none, reads as cancelled: an order the
// back office cannot place takes no more steps.
enum class PurchaseOrderStatus { draft, ordered, partiallyReceived, received, closed, cancelled };

struct OrderStanding {
    PurchaseOrderStatus status = PurchaseOrderStatus::cancelled;

    static OrderStanding of(const nlohmann::ordered_json& status);
    // Still waiting for goods: ordered, or received in part.
    bool takesDeliveries() const;
};

struct PurchaseOrderRow {
    std::string id;           // in its text form; empty when absent
    std::string number;       // in its text form
    std::string supplierName; // empty when absent
    OrderStanding status;

    static PurchaseOrderRow fromJson(const nlohmann::ordered_json& row);
};

struct PurchaseOrder {
    OrderStanding status;
    std::string number;
    std::string supplierName;
    std::optional<std::string> supplierId; // in their text form; none when null
    std::optional<std::string> locationId;
    struct Line {
        std::string id; // in its text form
        std::string label;
        core::Decimal ordered; // base units; zero when absent
        core::Decimal received;
        core::Decimal outstanding;
        std::int64_t unitCost = 0; // minor units; 0 when absent
        std::optional<std::string> variantId;
        std::optional<std::string> packSizeId;
    };
    std::vector<Line> lines;

    // The "data" object: "items" a list of objects, or none; a quantity or cost that does not
    // read is a BadRow.
    static PurchaseOrder fromJson(const nlohmann::ordered_json& data);
};

} // namespace pos::app
