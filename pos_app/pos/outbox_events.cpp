// Payload builders of the outbox events.
#include "pos_app/pos/outbox_events.h"

#include "pos_core/discount.h"
#include "pos_core/json.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace pos::app {

namespace {

// Used for tax rates as well as quantities, so both are sent as text cut to three decimals rather
// than as JSON floating-point numbers.
std::string quantityText(const core::Decimal& value)
{
    return value.truncate(3).toString();
}

// Keeps the key in the payload with a null value, so a missing value is told apart from a missing
// key.
template <class T>
Json orNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Joins what the cart item says (ids, quantity, price, tax terms) with the amounts the pricing
// worked out for it. Nothing is recomputed here, so the caller must pass the two halves of the
// same line.
Json pricedLine(const core::CartItem& item, const core::PricedLine& priced)
{
    Json line = {
        {"variant_id", item.variantId()},
        {"pack_size_id", orNull(item.packSizeId())},
        {"quantity", quantityText(item.quantity())},
        {"unit_price", item.unitPrice()},
        {"line_discount", core::discountJson(item.lineDiscount())},
        {"tax_id", orNull(item.taxId())},
        {"tax_rate", quantityText(item.taxRate())},
        {"tax_inclusive", item.taxInclusive()},
    };
    // The object is built in two stages so that this optional key falls between the item's terms
    // and the priced amounts. Moving it would change the key order.
    if (item.lot())
        line["lot_id"] = item.lot()->lotId;
    line["line_gross"] = priced.lineGross;
    line["line_discount_amount"] = priced.lineDiscountAmount;
    line["cart_discount_amount"] = priced.cartDiscountAmount;
    line["tax_amount"] = priced.taxAmount;
    line["line_total"] = priced.lineTotal;
    return line;
}

// The priced cart's keys, in order, after the keys already in the object.
void appendPricedCart(Json& payload, const PricedCartPayload& cart)
{
    // items() refers to the object it walks, so the priced cart is held in a local for the whole
    // loop, and its values can be moved out. A key already in the payload would be overwritten.
    Json priced = cart.toJson();
    for (auto& [key, value] : priced.items())
        payload[key] = std::move(value);
}

} // namespace

// Later cash rows are not added to the first. No result means that no row was cash, which differs
// from a cash row with 0 tendered.
std::optional<std::int64_t> cashTendered(const core::SettledPayments& settled)
{
    for (const core::PaymentRow& row : settled.rows) {
        if (row.method == core::payment_method::cash)
            return row.tendered;
    }
    return std::nullopt;
}

Json PricedCartPayload::toJson() const
{
    // Checked before the loop indexes both lists by the same position: with three items and two
    // priced lines, the third lookup would read past the end.
    if (items.size() != priced.lines.size())
        throw std::logic_error("A priced cart pairs every item with one priced line");
    Json lines = Json::array();
    for (std::size_t i = 0; i < items.size(); ++i)
        lines.push_back(pricedLine(items[i], priced.lines[i]));
    return Json{{"lines", std::move(lines)},    {"cart_discount", core::discountJson(cartDiscount)},
                {"subtotal", priced.subtotal},  {"discount_total", priced.discountTotal},
                {"tax_total", priced.taxTotal}, {"total", priced.total}};
}

Json SaleCompletedEvent::payload() const
{
    Json payload = {{"sale_id", saleId}, {"shift_id", shiftId}, {"number", number}};
    appendPricedCart(payload, cart);
    // A payment row reports only its method and amount. The cash tendered and the change are sent
    // once for the whole sale, after the rows.
    Json payments = Json::array();
    for (const core::PaymentRow& row : settled.rows)
        payments.push_back(Json{{"method", row.method}, {"amount", row.amount}});
    payload["payments"] = std::move(payments);
    payload["tendered"] = orNull(cashTendered(settled));
    payload["change_given"] = settled.changeGiven;
    payload["quotation_id"] = orNull(quotationId);
    return payload;
}

Json SaleVoidedEvent::payload() const
{
    return Json{{"void_id", voidId}, {"sale_id", saleId}, {"reason", reason}};
}

Json ReturnCompletedEvent::payload() const
{
    Json returned = Json::array();
    for (const ReturnedLine& line : lines)
        returned.push_back(Json{{"line_no", line.lineNo},
                                {"quantity", quantityText(line.quantity)},
                                {"disposition", line.disposition},
                                {"amount", line.amount},
                                {"tax_amount", line.taxAmount}});
    // There is one refund entry and it takes the return's total, so the two always agree. The
    // total itself is sent as given, not summed from the lines.
    return Json{{"return_id", returnId},
                {"sale_id", saleId},
                {"shift_id", shiftId},
                {"number", number},
                {"reason", reason},
                {"lines", std::move(returned)},
                {"refunds", Json::array({Json{{"method", refundMethod}, {"amount", total}}})},
                {"total", total},
                {"tax_total", taxTotal}};
}

Json QuotationCreatedEvent::payload() const
{
    Json payload = {{"quotation_id", quotationId}, {"number", number}};
    appendPricedCart(payload, cart);
    payload["valid_until"] = validUntil.toString();
    payload["customer_name"] = orNull(customerName);
    payload["customer_phone"] = orNull(customerPhone);
    return payload;
}

Json QuotationCancelledEvent::payload() const
{
    return Json{{"quotation_id", quotationId}};
}

// Held lines carry no priced amounts and the payload no totals, unlike a sale or quotation.
Json HeldSaleCreatedEvent::payload() const
{
    Json lines = Json::array();
    for (const core::CartItem& item : cart.items)
        lines.push_back(item.heldLine());
    return Json{{"held_sale_id", heldSaleId},
                {"shift_id", shiftId},
                {"label", orNull(label)},
                {"lines", std::move(lines)},
                {"cart_discount", core::discountJson(cart.cartDiscount)}};
}

Json HeldSaleTakenEvent::payload() const
{
    // The payload is the same whether the sale was resumed or discarded; only type() tells the two
    // apart.
    return Json{{"held_sale_id", heldSaleId}};
}

Json ShiftOpenedEvent::payload() const
{
    return Json{{"shift_id", shiftId}, {"opening_cash", openingCash}};
}

// Counts of 500 x 2 and 100 x 0 give a single entry for 500. A negative count is left out too, the
// given order is kept, and a drawer with nothing counted gives an empty array rather than null.
Json countedDenominations(const std::vector<core::Denomination>& denominations)
{
    Json counted = Json::array();
    for (const core::Denomination& denomination : denominations) {
        if (denomination.count > 0)
            counted.push_back(Json{{"value", denomination.value}, {"count", denomination.count}});
    }
    return counted;
}

Json ShiftClosedEvent::payload() const
{
    // The cash and sales figures are copied from the summary. The counted denominations are sent
    // beside the expected cash without being totalled or compared with it.
    return Json{{"shift_id", shiftId},
                {"number", number},
                {"denominations", countedDenominations(denominations)},
                {"note", orNull(note)},
                {"expected_cash", summary.expectedCash},
                {"sale_count", summary.saleCount},
                {"net", summary.netSales},
                {"return_count", summary.returnCount},
                {"void_count", summary.voidCount}};
}

// The amount is sent unchanged, with the movement type as a separate name beside it.
Json CashMovedEvent::payload() const
{
    return Json{{"movement_id", movementId},
                {"shift_id", shiftId},
                {"type", core::cashMovementTypeName(movementType)},
                {"amount", amount},
                {"reason", reason}};
}

Json ClockChangedEvent::payload() const
{
    return Json{{"kind", change.kind},
                {"detected_at", formatDateTime(detectedAt)},
                {"device_time_before", formatDateTime(change.deviceTimeBefore)},
                {"device_time_after", formatDateTime(change.deviceTimeAfter)},
                {"change_seconds", change.changeSeconds()}};
}

} // namespace pos::app
