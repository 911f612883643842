// The buying side as the back office reads it.
#include "pos_app/manager/purchasing_records.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/device/text_form.h"
#include "pos_app/manager/server_object.h"
#include "pos_core/money_sum.h"

namespace pos::app {
namespace {

using namespace server_object;

// Maps the server's JSON for suppliers, statements, debts and purchase orders onto records, field
// by field, with nested lists going through the small readers here. Descriptive texts may be
// missing, but a statement entry's balance and the ageing figures must be there, and one that does
// not read fails the whole record. Words from a fixed set become enums, and an unknown word, or a
// value that is no text, takes the fallback.
SupplierEntryKind entryKindOf(const Json& type)
{
    if (type == "bill")
        return SupplierEntryKind::bill;
    if (type == "payment")
        return SupplierEntryKind::payment;
    if (type == "return")
        return SupplierEntryKind::goodsReturn;
    return SupplierEntryKind::other;
}

// Debit and credit are added, not set off: a debit of 12000 with no credit gives 12000, and so
// does a credit of 12000 with no debit. The side is not kept, so the kind and the balance must
// tell it.
SupplierStatement::Entry entryOf(const Json& entry)
{
    const auto amount =
        core::moneySum(minorUnitsOrZero(entry, "debit"), minorUnitsOrZero(entry, "credit"));
    // The sum is empty when it does not fit, and must be tested before it is read below.
    if (!amount)
        throw BadRow("a statement entry's amount is beyond 64 bits");
    return {textFormOrEmpty(entry, "number"), textFormOrEmpty(entry, "date"),
            entryKindOf(pulled::member(entry, "type")), *amount,
            pulled::wholeNumber(entry, "balance")};
}

// Serves the totals as well as each supplier's row, so an answer without "totals" fails here too.
Payables::Owed owedOf(const Json& row)
{
    if (!row.is_object())
        throw BadRow("an ageing row is no object");
    return {textFormOrEmpty(row, "supplier_id"), textFormOrEmpty(row, "name"),
            pulled::wholeNumber(row, "total"), pulled::wholeNumber(row, "not_due")};
}

// The outstanding quantity is taken as sent, not worked out from ordered less received. The values
// are matched to the fields of Line by position, so both orders must change together.
PurchaseOrder::Line orderLineOf(const Json& item)
{
    return {textFormOrEmpty(item, "id"),
            textFormOrEmpty(item, "label"),
            quantityOrZero(item, "base_quantity"),
            quantityOrZero(item, "received_base_quantity"),
            quantityOrZero(item, "outstanding_base_quantity"),
            minorUnitsOrZero(item, "unit_cost"),
            optionalTextForm(item, "variant_id"),
            optionalTextForm(item, "pack_size_id")};
}

} // namespace

Supplier Supplier::fromJson(const Json& row)
{
    const Json& terms = pulled::member(row, "payment_terms_days");
    // The integer test comes first because optionalWholeNumber cuts fractions: 30 is kept, but
    // 30.5 gives none instead of 30.
    return Supplier{textFormOrEmpty(row, "id"),
                    textFormOrEmpty(row, "name"),
                    textIfAny(row, "contact_name"),
                    textIfAny(row, "phone"),
                    textIfAny(row, "email"),
                    textIfAny(row, "address"),
                    textIfAny(row, "tax_number"),
                    terms.is_number_integer()
                        ? pulled::optionalWholeNumber(row, "payment_terms_days")
                        : std::nullopt};
}

SupplierStatement SupplierStatement::fromJson(const Json& data)
{
    return SupplierStatement{Supplier::fromJson(pulled::object(data, "supplier")),
                             minorUnitsOrZero(data, "closing_balance"),
                             optionalObjectsOf(data, "entries", entryOf)};
}

Payables Payables::fromJson(const Json& data)
{
    Payables payables{.totals = owedOf(pulled::member(data, "totals"))};
    // An absent or null list leaves the suppliers empty, while the totals are still required.
    if (!pulled::member(data, "suppliers").is_null())
        for (const Json& row : pulled::list(data, "suppliers"))
            payables.suppliers.push_back(owedOf(row));
    return payables;
}

OrderStanding OrderStanding::of(const Json& status)
{
    static const std::pair<const char*, PurchaseOrderStatus> known[] = {
        {"draft", PurchaseOrderStatus::draft},
        {"ordered", PurchaseOrderStatus::ordered},
        {"partially_received", PurchaseOrderStatus::partiallyReceived},
        {"received", PurchaseOrderStatus::received},
        {"closed", PurchaseOrderStatus::closed},
        {"cancelled", PurchaseOrderStatus::cancelled}};
    // The match is exact, so "Draft" or a number finds nothing and falls to cancelled, for which
    // takesDeliveries() is false.
    for (const auto& [name, value] : known)
        if (status == name)
            return {value};
    return {PurchaseOrderStatus::cancelled};
}

bool OrderStanding::takesDeliveries() const
{
    return status == PurchaseOrderStatus::ordered ||
        status == PurchaseOrderStatus::partiallyReceived;
}

PurchaseOrderRow PurchaseOrderRow::fromJson(const Json& row)
{
    return {textFormOrEmpty(row, "id"), textFormOrEmpty(row, "number"),
            textFormOrEmpty(row, "supplier_name"),
            OrderStanding::of(pulled::member(row, "status"))};
}

PurchaseOrder PurchaseOrder::fromJson(const Json& data)
{
    return PurchaseOrder{OrderStanding::of(pulled::member(data, "status")),
                         textFormOrEmpty(data, "number"),
                         textFormOrEmpty(data, "supplier_name"),
                         optionalTextForm(data, "supplier_id"),
                         optionalTextForm(data, "location_id"),
                         optionalObjectsOf(data, "items", orderLineOf)};
}

} // namespace pos::app
