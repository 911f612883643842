// The seeding kit: thin calls of the device service's own writers.
#include "tests/support/seed_pull.h"

#include "pos_app/data/device_values.h"
#include "pos_app/data/sqlite_connection.h"
#include "pos_app/device/bootstrap_store.h"
#include "pos_app/device/catalog_streams.h"
#include "pos_app/device/document_copies.h"
#include "pos_app/device/held_sales_merge.h"
#include "pos_app/device/pharmacy_lists.h"

#include <stdexcept>

namespace pos::test {

void writeCatalogRows(SqliteConnection& connection, std::string_view stream, const Json& rows)
{
    // One writer serves the whole page, in the order of the rows. When a row throws, those after
    // it are not written, and those before it go only if the caller rolls its transaction back.
    app::CatalogRowWriter writer(connection, stream);
    for (const Json& row : rows)
        writer.write(row);
}

void storeSyncCursor(SqliteConnection& connection, std::string_view stream, std::int64_t cursor)
{
    // The app:: is needed here and in storeBootstrap: without it the name would also match the
    // function being defined.
    app::storeSyncCursor(connection, stream, cursor);
}

void storeNumberBlocks(SqliteConnection& connection, std::string_view activationId,
                       const Json& blocks)
{
    app::storeBlocks(connection, activationId, blocks);
}

void storeDeviceText(SqliteConnection& connection, std::string_view key, std::string_view value)
{
    app::DeviceValueAccess::setValue(connection, key, value);
}

void storeDeviceJson(SqliteConnection& connection, std::string_view key, const Json& value)
{
    app::DeviceValueAccess::setJson(connection, key, value);
}

void removeDeviceValue(SqliteConnection& connection, std::string_view key)
{
    app::DeviceValueAccess::removeValue(connection, key);
}

void storeBootstrap(SqliteConnection& connection, const Json& answer)
{
    app::storeBootstrap(connection, answer);
}

void storePharmacy(SqliteConnection& connection, const Json& catalogData,
                   const std::optional<Json>& denylistData,
                   const std::optional<std::string>& fetchedAt)
{
    app::storePharmacyLists(connection, catalogData, denylistData, fetchedAt);
}

void storeDocuments(SqliteConnection& connection, const Json& sales, const Json& quotations)
{
    // The ids of the delivered returns are read before the copies are replaced, as they are an
    // argument of that call.
    app::replaceDocumentCopies(connection, app::deliveredReturnIds(connection), {sales},
                               {quotations});
}

void storeHeldSales(SqliteConnection& connection, const Json& rows)
{
    // The merge reports problems as notes instead of throwing. A seed should fail loudly, so any
    // note becomes an exception with the first note's text. By then the merge has run, so the
    // caller must roll back to undo whatever it wrote.
    const auto notes = app::mergeHeldSales(connection, {rows});
    if (!notes.empty())
        throw std::invalid_argument(notes.front());
}

} // namespace pos::test
