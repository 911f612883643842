// The outbox event types and their payloads, written key by key in the order the server reads.
#pragma once

#include "pos_app/data/sql_value.h"
#include "pos_app/pos/clock_change.h"
#include "pos_core/calendar_date.h"
#include "pos_core/cart.h"
#include "pos_core/json.h"
#include "pos_core/payments.h"
#include "pos_core/shifts.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pos::app {

// Money and counts are JSON integers; quantities and rates 3-decimal texts; a value that can be
// missing is present as null; times are UTC ISO 8601 texts.
namespace outbox_type {
inline constexpr std::string_view saleCompleted = "sale.completed";
inline constexpr std::string_view saleVoided = "sale.voided";
inline constexpr std::string_view returnCompleted = "return.completed";
inline constexpr std::string_view quotationCreated = "quotation.created";
inline constexpr std::string_view quotationCancelled = "quotation.cancelled";
inline constexpr std::string_view heldSaleCreated = "held_sale.created";
inline constexpr std::string_view heldSaleResumed = "held_sale.resumed";
inline constexpr std::string_view heldSaleDiscarded = "held_sale.discarded";
inline constexpr std::string_view shiftOpened = "shift.opened";
inline constexpr std::string_view shiftClosed = "shift.closed";
inline constexpr std::string_view cashMoved = "cash.moved";
inline constexpr std::string_view clockChanged = "clock.changed";

inline constexpr std::array all = {saleCompleted,    saleVoided,         returnCompleted,
                                   quotationCreated, quotationCancelled, heldSaleCreated,
                                   heldSaleResumed,  heldSaleDiscarded,  shiftOpened,
                                   shiftClosed,      cashMoved,          clockChanged};
} // namespace outbox_type

// The cash handed over: the first cash row's tendered; none without a cash row.
std::optional<std::int64_t> cashTendered(const core::SettledPayments& settled);

// The events view the values they report: an event lives only while its record is written.

// The priced cart of a sale or quotation: the items and their priced lines, paired by position.
// A line carries "lot_id" only when it has a batch.
struct PricedCartPayload {
    const std::vector<core::CartItem>& items;
    const core::PricedCart& priced;
    const std::optional<core::Discount>& cartDiscount;

    Json toJson() const;
};

struct SaleCompletedEvent {
    std::string saleId;
    std::string shiftId;
    std::string number;
    PricedCartPayload cart;
    const core::SettledPayments& settled;
    std::optional<std::string> quotationId;

    std::string_view type() const { return outbox_type::saleCompleted; }
    Json payload() const;
};

struct SaleVoidedEvent {
    std::string voidId;
    std::string saleId;
    std::string reason; // trimmed

    std::string_view type() const { return outbox_type::saleVoided; }
    Json payload() const;
};

// One returned line of a "return.completed" record.
struct ReturnedLine {
    std::int64_t lineNo = 0;
    core::Decimal quantity;  // sale units
    std::string disposition; // "restock" or "write_off"
    std::int64_t amount = 0;
    std::int64_t taxAmount = 0;
};

struct ReturnCompletedEvent {
    std::string returnId;
    std::string saleId;
    std::string shiftId;
    std::string number;
    std::string reason; // trimmed
    std::vector<ReturnedLine> lines;
    std::string refundMethod;
    std::int64_t total = 0;
    std::int64_t taxTotal = 0;

    std::string_view type() const { return outbox_type::returnCompleted; }
    Json payload() const;
};

struct QuotationCreatedEvent {
    std::string quotationId;
    std::string number;
    PricedCartPayload cart;
    core::CalendarDate validUntil;
    std::optional<std::string> customerName;
    std::optional<std::string> customerPhone;

    std::string_view type() const { return outbox_type::quotationCreated; }
    Json payload() const;
};

struct QuotationCancelledEvent {
    std::string quotationId;

    std::string_view type() const { return outbox_type::quotationCancelled; }
    Json payload() const;
};

struct HeldSaleCreatedEvent {
    std::string heldSaleId;
    std::string shiftId;
    std::optional<std::string> label;
    const core::Cart& cart;

    std::string_view type() const { return outbox_type::heldSaleCreated; }
    Json payload() const;
};

struct HeldSaleTakenEvent {
    std::string heldSaleId;

    bool resumed = false; // else discarded

    std::string_view type() const
    {
        return resumed ? outbox_type::heldSaleResumed : outbox_type::heldSaleDiscarded;
    }
    Json payload() const;
};

struct ShiftOpenedEvent {
    std::string shiftId;
    std::int64_t openingCash = 0;

    std::string_view type() const { return outbox_type::shiftOpened; }
    Json payload() const;
};

// The counted denominations as stored and reported: [{"value", "count"}], counts of 0 left out.
Json countedDenominations(const std::vector<core::Denomination>& denominations);

struct ShiftClosedEvent {
    std::string shiftId;
    std::string number;                            // the Z number
    std::vector<core::Denomination> denominations; // as counted; counts of 0 are left out
    std::optional<std::string> note;
    const core::ShiftSummary& summary;

    std::string_view type() const { return outbox_type::shiftClosed; }
    Json payload() const;
};

struct CashMovedEvent {
    std::string movementId;
    std::string shiftId;
    core::CashMovementType movementType = core::CashMovementType::cashIn;
    std::int64_t amount = 0;
    std::string reason; // trimmed

    std::string_view type() const { return outbox_type::cashMoved; }
    Json payload() const;
};

struct ClockChangedEvent {
    ClockChange change;
    DateTime detectedAt; // trusted time

    std::string_view type() const { return outbox_type::clockChanged; }
    Json payload() const;
};

} // namespace pos::app
