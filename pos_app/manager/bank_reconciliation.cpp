// Reads a reconciliation.
#include "pos_app/manager/bank_reconciliation.h"

#include "pos_app/manager/ledger_values.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {

// Reads the head fields of a reconciliation, checks that its two balances can be subtracted, then
// adds the lines in the order sent. Absent or null lines give a reconciliation without lines, but
// any other value that is no list, or a line that is no object, fails the whole read.
BankReconciliation BankReconciliation::fromAnswer(const Json& answer)
{
    const auto data = answer.is_object() ? answer.find("data") : answer.end();
    // The object test is repeated first so that the end iterator chosen for a non-object is never
    // dereferenced.
    if (!answer.is_object() || data == answer.end() || !data->is_object())
        throw core::TypeError("a reconciliation answer has no \"data\" object");
    BankReconciliation read{fieldText(*data, "status") == QStringLiteral("draft"),
                            minorUnits(*data, "statement_balance"),
                            minorUnits(*data, "cleared_balance"),
                            fieldText(*data, "account"),
                            fieldText(*data, "statement_date"),
                            {}};
    // difference() subtracts unchecked, so the overflow is caught here: 9223372036854775807 less
    // -1 fits no 64-bit integer.
    if (std::int64_t left = 0;
        __builtin_sub_overflow(read.statementBalance, read.clearedBalance, &left))
        throw core::TypeError("a reconciliation's balances are out of range");
    const auto lines = data->find("lines");
    if (lines == data->end() || lines->is_null())
        return read;
    if (!lines->is_array())
        throw core::TypeError("a reconciliation's \"lines\" is not a list");
    for (const Json& line : *lines) {
        if (!line.is_object())
            throw core::TypeError("a reconciliation line is not an object");
        const auto cleared = line.find("cleared");
        read.lines.push_back(
            {fieldText(line, "id").toStdString(),
             cleared != line.end() && cleared->is_boolean() && cleared->get<bool>(),
             fieldText(line, "entry"), fieldText(line, "description"),
             fieldText(line, "entry_date"), minorUnits(line, "amount")});
    }
    return read;
}

} // namespace pos::app
