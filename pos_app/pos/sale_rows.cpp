// The sale's head, line and payment rows, written by prepared statements with their values bound.
#include "pos_app/pos/sale_rows.h"

#include "pos_app/data/bound_values.h"
#include "pos_app/pos/outbox_events.h"

#include <stdexcept>

namespace pos::app {

namespace {

// Returns none exactly when discountValueOf does, so a row's discount type and value columns are
// either both filled or both null.
std::optional<std::string> discountTypeOf(const std::optional<core::Discount>& discount)
{
    if (!discount)
        return std::nullopt;
    return std::string(core::discountTypeName(discount->type));
}

// The value at the scale the cart holds, as entered.
std::optional<std::string> discountValueOf(const std::optional<core::Discount>& discount)
{
    if (!discount)
        return std::nullopt;
    return discount->value.toString();
}

} // namespace

void insertSaleRow(SqliteConnection& connection, const SaleHead& sale)
{
    // Values are bound by position, so the column list, the 16 placeholders and the arguments
    // below must keep the same order and count.
    auto statement = connection.prepare(
        "INSERT INTO sales (id, number, shift_id, staff_id, approver_id, occurred_at, device_time, "
        "cart_discount_type, cart_discount_value, subtotal, discount_total, tax_total, total, "
        "tendered, change_given, quotation_id) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    runWith(statement, sale.id, sale.number, sale.shiftId, sale.staffId, sale.approverId, sale.at,
            sale.deviceTime, discountTypeOf(sale.cartDiscount), discountValueOf(sale.cartDiscount),
            sale.priced.subtotal, sale.priced.discountTotal, sale.priced.taxTotal,
            sale.priced.total, cashTendered(sale.settled), sale.settled.changeGiven,
            sale.quotationId);
}

void insertSaleLines(SqliteConnection& connection, const std::string& saleId,
                     const std::vector<core::CartItem>& items, const core::PricedCart& priced)
{
    // The loop below reads both vectors with one index, so a shorter priced list would be read
    // past its end. Checked before the first line is inserted.
    if (items.size() != priced.lines.size())
        throw std::logic_error("A sale pairs every item with one priced line");
    // Prepared once and run again with fresh values for each line. A new column needs its name,
    // its placeholder and its argument added at the same place in each list.
    auto statement = connection.prepare(
        "INSERT INTO sale_lines (sale_id, line_no, variant_id, pack_size_id, name, quantity, "
        "base_quantity, unit_price, line_discount_type, line_discount_value, tax_id, tax_rate, "
        "tax_inclusive, line_gross, line_discount_amount, cart_discount_amount, tax_amount, "
        "line_total) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const core::CartItem& item = items[i];
        const core::PricedLine& line = priced.lines[i];
        runWith(statement, saleId, i + 1, item.variantId(), item.packSizeId(), item.productName(),
                item.quantity().truncate(3).toString(), line.baseQuantity.toString(),
                item.unitPrice(), discountTypeOf(item.lineDiscount()),
                discountValueOf(item.lineDiscount()), item.taxId(),
                item.taxRate().truncate(3).toString(), item.taxInclusive(), line.lineGross,
                line.lineDiscountAmount, line.cartDiscountAmount, line.taxAmount, line.lineTotal);
    }
}

void insertSalePayments(SqliteConnection& connection, const std::string& saleId,
                        const core::SettledPayments& settled)
{
    auto statement = connection.prepare("INSERT INTO sale_payments (sale_id, position, method, "
                                        "amount, tendered) VALUES (?, ?, ?, ?, ?)");
    // Unlike sale lines, payments are numbered from 0, in the order of the settled rows: two
    // payments get positions 0 and 1. With no rows, nothing is inserted.
    for (std::size_t i = 0; i < settled.rows.size(); ++i) {
        const core::PaymentRow& row = settled.rows[i];
        runWith(statement, saleId, i, row.method, row.amount, row.tendered);
    }
}

} // namespace pos::app
