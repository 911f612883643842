// Reads the accounting status and the expenses.
#include "pos_app/manager/accounting_records.h"

#include "pos_app/manager/ledger_values.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// Turns the server's accounting status and expense objects into the values the accounting screens
// hold. Both readers refuse anything but an object before they read a field. Flags go through
// isTrue, so a text "true" or a number 1 counts as false, while preview figures go through
// figureOf, which asks minorUnits only when the key is set.
bool isTrue(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

std::int64_t figureOf(const Json& object, const char* key)
{
    return isSet(object, key) ? minorUnits(object, key) : 0;
}

} // namespace

AccountingStatus AccountingStatus::fromJson(const Json& data)
{
    if (!data.is_object())
        throw core::TypeError("the accounting status is not an object");
    AccountingStatus status{isTrue(data, "started"), isTrue(data, "can_manage"), std::nullopt};
    const auto preview = data.find("preview");
    // A preview sent while the books are on is ignored, and a null or a list in its place leaves
    // the optional empty instead of failing the load.
    if (!status.started && preview != data.end() && preview->is_object())
        status.preview =
            OpeningPreview{figureOf(*preview, "inventory"), figureOf(*preview, "payables"),
                           figureOf(*preview, "supplier_credit")};
    return status;
}

ExpenseRow ExpenseRow::fromJson(const Json& row)
{
    if (!row.is_object())
        throw core::TypeError("an expense is not an object");
    // The values are matched to the struct's fields by position, so both orders must change
    // together.
    return {fieldText(row, "id").toStdString(),
            fieldText(row, "number"),
            fieldText(row, "expense_date"),
            fieldText(row, "account"),
            fieldText(row, "payee"),
            fieldText(row, "supplier"),
            isSet(row, "payee"),
            isSet(row, "paid_from"),
            isSet(row, "voided_at"),
            minorUnits(row, "total")};
}

} // namespace pos::app
