// Replacing the document copies of the documents pull.
#include "pos_app/device/document_copies.h"

#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/outbox_events.h"
#include "pos_core/calendar_date.h"
#include "pos_core/json_text.h"

#include <set>

namespace pos::app {

namespace {

// Turns two pulled lists into local rows: each pulled object becomes a companion, and a BadRow
// thrown while building it costs that row alone. The return ids are read from the outbox by
// deliveredReturnIds and come back in as an argument of replaceDocumentCopies, so reading them and
// marking them are separate steps. No transaction is opened here; the marks, deletes and upserts
// take effect together only on one the caller has opened.
const ReturnsTable returns;
const StoreSalesTable storeSales;
const OpenQuotationsTable openQuotations;

StoreSalesCompanion storeSaleOf(const Json& sale)
{
    // A missing or null register passes through both lookups as null and ends as an empty name, so
    // it does not cost the sale its row.
    const Json& registerName = pulled::member(pulled::member(sale, "register"), "name");
    return StoreSalesCompanion{
        .id = pulled::text(sale, "id"),
        .number = pulled::text(sale, "number"),
        .registerName = registerName.is_string() ? registerName.get<std::string>() : "",
        .occurredAt = pulled::time(sale, "occurred_at"),
        .total = pulled::wholeNumber(sale, "total"),
        .voided = pulled::member(sale, "voided") == Json(true),
        .document = sale.dump(),
    };
}

// The quotations list sorts by this day: a copy without one could not be listed.
std::string validUntilOf(const Json& quotation)
{
    std::string day = pulled::text(quotation, "valid_until");
    if (!core::CalendarDate::tryParse(day))
        throw BadRow("\"valid_until\" is not a YYYY-MM-DD date");
    return day;
}

OpenQuotationsCompanion openQuotationOf(const Json& quotation)
{
    return OpenQuotationsCompanion{
        .id = pulled::text(quotation, "id"),
        .number = pulled::text(quotation, "number"),
        .validUntil = validUntilOf(quotation),
        .total = pulled::wholeNumber(quotation, "total"),
        .document = quotation.dump(),
    };
}

// Deletes every row of the table when the list is whole, then stores each readable row; a later
// row of an id already stored replaces it.
template <class Table, class MakeCompanion>
void replaceAll(SqliteConnection& connection, const Table& table, std::string_view stream,
                const PulledList& list, MakeCompanion companionOf, PullNotes& notes)
{
    // A whole list without rows therefore empties the table.
    if (list.whole)
        deleteFrom(connection, table).go();
    // Holds the ids of this list alone, so replacing a copy kept from an earlier pull is not noted
    // as a repeat.
    std::set<std::string> stored;
    for (const Json& row : list.rows) {
        try {
            if (!row.is_object())
                throw BadRow("the row is not an object");
            // The companion is complete before its id is recorded or anything is written, so an
            // unreadable second row of an id leaves the first one stored.
            const auto companion = companionOf(row);
            const std::string& id = companion.id.value();
            if (!stored.insert(id).second)
                notes.push_back(pulled::repeatedNote(stream, id));
            upsert(connection, table, companion);
        } catch (const BadRow& bad) {
            // Errors other than BadRow, such as one from the database, leave the loop and reach
            // the caller.
            notes.push_back(pulled::skippedNote(stream, row, bad));
        }
    }
}

} // namespace

std::vector<std::string> deliveredReturnIds(SqliteConnection& connection)
{
    std::vector<std::string> ids;
    const OutboxTable outbox;
    const auto records = select(connection, outbox)
                             .where(outbox.type() == std::string(outbox_type::returnCompleted) &&
                                    outbox.state() == "synced")
                             .get();
    for (const auto& record : records)
        ids.push_back(pulled::text(core::parseJson(record.payload()), "return_id"));
    return ids;
}

PullNotes replaceDocumentCopies(SqliteConnection& connection,
                                const std::vector<std::string>& deliveredReturns,
                                const PulledList& sales, const PulledList& quotations)
{
    update(connection, returns)
        .where(isIn(returns.id(), deliveredReturns))
        .write(ReturnsCompanion{.reflected = true});
    PullNotes notes;
    replaceAll(connection, storeSales, "sales", sales, storeSaleOf, notes);
    replaceAll(connection, openQuotations, "quotations", quotations, openQuotationOf, notes);
    return notes;
}

} // namespace pos::app
