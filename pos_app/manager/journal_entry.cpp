// Reads a journal entry.
#include "pos_app/manager/journal_entry.h"

#include "pos_app/manager/ledger_values.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

// Turns a server's entry object into a JournalEntry whose lines keep the order received. The
// header fields are read first, then each element of "lines" goes through lineOf, so one
// unreadable line throws and no partial entry is returned.
JournalLine lineOf(const Json& line)
{
    if (!line.is_object())
        throw core::TypeError("a journal line is not an object");
    const std::int64_t debit = minorUnits(line, "debit");
    // The debit alone picks the side: debit 500 gives a debit line without looking at "credit",
    // while debit 0 with credit 300 gives a credit line of 300.
    return {fieldText(line, "account"),
            isSet(line, "description") ? std::optional(fieldText(line, "description"))
                                       : std::nullopt,
            debit > 0, debit > 0 ? debit : minorUnits(line, "credit")};
}

} // namespace

JournalEntry JournalEntry::fromJson(const Json& row)
{
    // A row that is no object has no fields to find, so it fails at "total" with a TypeError.
    JournalEntry entry{fieldText(row, "id").toStdString(),
                       fieldText(row, "number"),
                       fieldText(row, "memo"),
                       fieldText(row, "entry_date"),
                       minorUnits(row, "total"),
                       isSet(row, "reversed_by_id"),
                       isSet(row, "reversal_of_id"),
                       {}};
    const auto lines = row.find("lines");
    if (lines == row.end() || lines->is_null())
        return entry;
    if (!lines->is_array())
        throw core::TypeError("a journal entry's \"lines\" is not a list");
    for (const Json& line : *lines)
        entry.lines.push_back(lineOf(line));
    return entry;
}

} // namespace pos::app
