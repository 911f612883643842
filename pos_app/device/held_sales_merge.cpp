// The held-sale merge of the held-sales pull.
#include "pos_app/device/held_sales_merge.h"

#include "pos_app/data/database.h"
#include "pos_app/data/query.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_core/json_text.h"

#include <set>
#include <string>
#include <vector>

namespace pos::app {

namespace {

const HeldSalesTable heldSales;

// The held sales this till changed and the server may not have heard of yet: named by the
// held-sale outbox records in a state before "synced". A record whose payload does not read
// names none: the pusher sets it aside as unreadable (and counts it as held), and it must not
// stop every merge after it.
std::set<std::string> locallyChangedIds(SqliteConnection& connection)
{
    auto records =
        connection.prepare("SELECT payload FROM outbox WHERE type LIKE 'held_sale.%' "
                           "AND state IN ('pending', 'syncing', 'failed', 'review', 'rejected')");
    std::set<std::string> ids;
    while (records.step()) {
        try {
            ids.insert(pulled::text(core::parseJson(records.text(0)), "held_sale_id"));
        } catch (const core::JsonTextError&) {
        } catch (const core::TypeError&) {
        }
    }
    return ids;
}

HeldSalesCompanion heldSaleOf(const Json& row)
{
    if (!row.is_object())
        throw BadRow("the row is not an object");
    const Json& cart = pulled::object(row, "cart");
    const Json& discount = pulled::member(cart, "cart_discount");
    const auto staffName = pulled::member(pulled::member(row, "user"), "name");
    return HeldSalesCompanion::insert(
        pulled::text(row, "id"), staffName.is_string() ? staffName.get<std::string>() : "",
        pulled::member(cart, "lines").dump(), pulled::time(row, "created_at"),
        pulled::optionalText(row, "label"),
        discount.is_null() ? std::optional<std::string>() : discount.dump(), std::string("open"));
}

} // namespace

PullNotes mergeHeldSales(SqliteConnection& connection, const PulledList& list)
{
    const std::set<std::string> keptLocally = locallyChangedIds(connection);
    std::set<std::string> kept = keptLocally;
    std::set<std::string> pulledIds;
    PullNotes notes;
    for (const Json& row : list.rows) {
        try {
            const std::string id = pulled::text(row, "id");
            // Still listed: a row that cannot be read leaves the local copy as it was.
            kept.insert(id);
            if (keptLocally.contains(id))
                continue;
            const HeldSalesCompanion sale = heldSaleOf(row);
            if (!pulledIds.insert(id).second)
                notes.push_back(pulled::repeatedNote("held_sales", id));
            upsert(connection, heldSales, sale);
        } catch (const BadRow& bad) {
            notes.push_back(pulled::skippedNote("held_sales", row, bad));
        }
    }
    if (!list.whole)
        return notes;
    deleteFrom(connection, heldSales)
        .where(!isIn(heldSales.id(), std::vector<std::string>(kept.begin(), kept.end())))
        .go();
    return notes;
}

} // namespace pos::app
