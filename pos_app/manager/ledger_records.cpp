// Reads the ledger's periods and reconciliations.
#include "pos_app/manager/ledger_records.h"

#include "pos_app/manager/ledger_values.h"

#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// Reads server rows into accounting periods and reconciliation summaries. Both loaders pass the
// row through objectRow first, because the field readers take a missing field as empty text and a
// period that is no object would otherwise load as a blank, open one.
const Json& objectRow(const Json& row)
{
    if (!row.is_object())
        throw core::TypeError("a ledger row is not an object");
    return row;
}

} // namespace

AccountingPeriod AccountingPeriod::fromJson(const Json& read)
{
    const Json& row = objectRow(read);
    // Only the exact text "closed" closes a period, so a missing status reads as open.
    AccountingPeriod period{fieldText(row, "id").toStdString(), fieldText(row, "name"),
                            fieldText(row, "starts_on"), fieldText(row, "ends_on"),
                            fieldText(row, "status") == QLatin1String("closed") ? Status::closed
                                                                                : Status::open};
    return period;
}

ReconciliationSummary ReconciliationSummary::fromJson(const Json& read)
{
    const Json& row = objectRow(read);
    // A missing status is not "draft", so such a reconciliation counts as completed.
    return {fieldText(row, "id").toStdString(), fieldText(row, "account"),
            fieldText(row, "statement_date"), fieldText(row, "status") == QLatin1String("draft"),
            minorUnits(row, "statement_balance")};
}

} // namespace pos::app
