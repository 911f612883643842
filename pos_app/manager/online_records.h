// The online store as the back office reads it: orders, each location's store and the
// products offered online.
#pragma once

#include "pos_core/decimal.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

// Where an online order stands; any other status, or none, reads as cancelled.
enum class OnlineOrderStatus {
    pending,
    confirmed,
    preparing,
    ready,
    outForDelivery,
    delivered,
    rejected,
    cancelled
};

// The server's word for a status, as the order list asks for it.
std::string_view wordOf(OnlineOrderStatus status);

struct OnlineOrderStanding {
    OnlineOrderStatus status = OnlineOrderStatus::cancelled;

    static OnlineOrderStanding of(const nlohmann::ordered_json& status);
};

// The steps the server offers on an order; any other reads as `other`, a cancel of its kind.
enum class OrderAction { confirm, reject, prepare, ready, dispatch, deliver, cancel, other };

struct OrderStep {
    OrderAction action = OrderAction::other;
    std::string word; // as sent, in its text form: the step's path

    // A rejection and a cancel say why.
    bool asksReason() const;
    bool operator==(const OrderStep&) const = default;
};

struct OnlineOrderItem {
    std::string productName; // in its text form; empty when absent
    std::string variantName;
    core::Decimal quantity;     // zero when absent
    std::int64_t lineTotal = 0; // minor units; 0 when absent
};

struct OnlineOrder {
    std::string id; // in its text form; empty when absent
    std::string reference;
    std::string customerName;
    std::string customerPhone;
    std::optional<std::string> deliveryAddress; // none when null
    std::optional<std::string> customerNotes;
    OnlineOrderStanding status;
    bool paid = false;      // "payment_status" is "paid"
    std::int64_t total = 0; // minor units; 0 when absent
    std::vector<OnlineOrderItem> items;
    std::vector<OrderStep> actions;        // the steps the server allows now, in its order
    bool canCollect = false;               // only a JSON true: null and anything else are off
    std::optional<std::string> saleNumber; // once the payment on delivery was taken

    // Figures that are no whole numbers, "items" or "actions" that are no lists, an item that
    // is no object: a BadRow, so an order is never shown with made-up figures.
    static OnlineOrder fromJson(const nlohmann::ordered_json& order);
};

// One location's online store; every text in its text form, empty when absent.
struct OnlineStore {
    bool published = false; // only a JSON true
    std::string slug;
    std::string url; // where the public finds it; empty when the server gives none
    std::string name;
    std::string country;
    std::string contactPhone;
    std::string whatsapp;
    std::string about;
    bool discountEnabled = false;               // only a JSON true
    std::optional<std::string> discountPercent; // none when null

    static OnlineStore fromJson(const nlohmann::ordered_json& store);
};

struct OnlineStoreRow {
    std::string locationId; // in its text form; empty when absent
    std::string locationName;
    std::optional<OnlineStore> store; // none for a location without one

    // "location" an object or null, "store" an object or anything else for none.
    static OnlineStoreRow fromJson(const nlohmann::ordered_json& row);
};

struct OnlineProduct {
    std::string id; // in its text form; empty when absent
    std::string name;
    std::int64_t price = 0; // minor units; 0 when absent
    bool hasImage = false;  // only a JSON true
    bool isActive = true;   // false only for a JSON false
    bool published = false; // only a JSON true

    static OnlineProduct fromJson(const nlohmann::ordered_json& row);
};

} // namespace pos::app
