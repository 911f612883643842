// The catalogue's reads, one database job each: the typed search cleaned, its rows read as items.
#include "pos_app/pos/catalog.h"

#include "pos_app/data/database.h"
#include "pos_app/data/live_query.h"
#include "pos_app/data/query.h"
#include "pos_app/pos/cart_line_lookup.h"
#include "pos_app/pos/catalog_query.h"

#include <QString>

namespace pos::app {

namespace {

// The search as typed, without control characters (full-text search takes a NUL for the end
// of its query and fails) and trimmed. A scanned code keeps them: some carry separators.
std::string searchText(const std::string& typed)
{
    QString text = QString::fromStdString(typed);
    // Removed before trimming, so blanks behind a leading control character go too: NUL, blank,
    // "milk" becomes "milk", while trimming first would stop at the NUL. Tabs and line breaks
    // count as control characters and leave no blank behind: "a", tab, "b" becomes "ab".
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text.trimmed().toStdString();
}

// The items of the statement's rows, room made for `expected` of them at once.
std::vector<CatalogItem> readItems(SqliteConnection& connection, const CatalogStatement& query,
                                   std::size_t expected = 1)
{
    auto statement = connection.prepare(query.sql);
    for (std::size_t i = 0; i < query.args.size(); ++i)
        statement.bindValue(static_cast<int>(i + 1), query.args[i]);
    std::vector<CatalogItem> items;
    // Only a capacity hint; the number of rows is bounded by the statement's own LIMIT, if it has
    // one.
    items.reserve(expected);
    // A row whose tax rate cannot be read is skipped, so one bad rate does not fail the whole
    // listing. The LIMIT has already counted that row, so the result can be shorter than the
    // limit.
    while (statement.step())
        if (auto item = catalogItemFrom(statement))
            items.push_back(std::move(*item));
    return items;
}

// Works on a connection already held, so that listing() can call it inside the same job as the
// items.
std::vector<Category> allCategories(SqliteConnection& connection, const GeneratedDatabase& tables)
{
    const auto& table = tables.categories();
    return select(connection, table).orderBy(table.name()).get();
}

} // namespace

std::vector<CatalogItem> catalogItemsOn(SqliteConnection& connection, std::string_view search,
                                        const std::optional<std::string>& categoryId)
{
    // Choosing the statement already queries the database, and the row ids found may be bound into
    // it. Choosing and reading therefore belong together, on one connection and in one job.
    return readItems(connection, chosenItemsStatement(connection, search, categoryId),
                     Catalog::maxItems);
}

QCoro::Task<std::vector<CatalogItem>> Catalog::items(std::string search,
                                                     std::optional<std::string> categoryId)
{
    const std::string text = searchText(search);
    // The job borrows the text and the category by reference. Both live in the coroutine's frame,
    // which is why the parameters are taken by value, and the frame waits here until the job is
    // done.
    co_return co_await m_database.run([&text, &categoryId](SqliteConnection& connection) {
        return catalogItemsOn(connection, text, categoryId);
    });
}

QCoro::Task<std::vector<Category>> Catalog::categories()
{
    // The job reaches the database through this, so the catalogue must outlive the awaited task.
    co_return co_await m_database.run(
        [this](SqliteConnection& connection) { return allCategories(connection, m_database); });
}

QCoro::Task<CatalogListing> Catalog::listing(std::string search,
                                             std::optional<std::string> categoryId)
{
    const std::string text = searchText(search);
    co_return co_await m_database.run([&](SqliteConnection& connection) {
        // Braced initialisers run left to right, so the categories are read before the items.
        return CatalogListing{allCategories(connection, m_database),
                              catalogItemsOn(connection, text, categoryId)};
    });
}

QCoro::Task<std::optional<core::CartItem>> Catalog::byBarcode(std::string code)
{
    co_return co_await m_database.run([&](SqliteConnection& connection) {
        // The code is passed on as scanned, since the lookup does its own trimming; searchText
        // would also strip separators inside it.
        return cartLineByBarcode(connection, m_database, code);
    });
}

QCoro::Task<std::optional<core::CartItem>>
Catalog::cartItemFor(std::string variantId, std::optional<std::string> packSizeId,
                     std::optional<core::Decimal> quantity)
{
    co_return co_await m_database.run([&](SqliteConnection& connection) {
        return cartLineOn(connection, m_database, variantId, packSizeId, quantity);
    });
}

TableSet Catalog::tablesRead() const
{
    // The union over all the reads above: the pack sizes matter only to the cart lines, the
    // categories table only to the category list. A query that starts reading another table needs
    // it added here, or a change to that table goes unnoticed by whoever relies on this set.
    return readsTables(m_database.products(), m_database.variants(), m_database.taxes(),
                       m_database.stockLevels(), m_database.barcodes(), m_database.categories(),
                       m_database.packSizes());
}

} // namespace pos::app
