// Pairing, activation, bootstrap, number blocks and the server pulls.
#include "pos_app/device/device_service.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/api/server_address.h"
#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/platform/utc_text.h"
#include "pos_app/device/bootstrap_store.h"
#include "pos_app/device/catalog_streams.h"
#include "pos_app/device/document_copies.h"
#include "pos_app/device/held_sales_merge.h"
#include "pos_app/device/pharmacy_lists.h"
#include "pos_app/device/pull_page.h"
#include "pos_app/device/text_form.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/errors.h"
#include "pos_core/money.h"

#include <exception>
#include <utility>
#include <vector>

namespace pos::app {

namespace {

// The awaited calls of DeviceValueAccess get a text of their own; those on an open connection are
// given the constant directly.
std::string key(std::string_view name)
{
    return std::string(name);
}

// The first request of a list goes without a query; each further one names its page.
std::optional<ApiTexts> pageQuery(const std::optional<std::string>& page)
{
    if (!page)
        return std::nullopt;
    return ApiTexts{{QStringLiteral("page"), QString::fromStdString(*page)}};
}

// Every record, number block and epoch header needs the activation's id and epoch: an answer
// without them is refused, and the stored activation stays.
void requireActivation(const Json& activation, const QUrl& url, const std::string& method)
{
    // The values are read only for the exceptions they throw, and are then dropped. The method is
    // passed in because the activation may come from the GET or from the POST, and the error
    // should name the right one.
    try {
        pulled::text(activation, "id");
        pulled::wholeNumber(activation, "epoch");
    } catch (const BadRow&) {
        throw ApiException(ApiErrorKind::malformedResponse, method,
                           url.path(QUrl::FullyEncoded).toStdString());
    }
}

} // namespace

DeviceService::DeviceService(AppDatabase& database, DeviceTokenStore& tokens,
                             QNetworkAccessManager& http, TrustedClock& clock, Log log)
    : m_database(database), m_tokens(tokens), m_http(http), m_clock(clock), m_log(std::move(log))
{
}

// None means that no address was ever stored, which client() turns into its "not registered"
// error. A stored text that is no valid address throws instead, so the two cases stay apart.
QCoro::Task<std::optional<QUrl>> DeviceService::server()
{
    const auto text = co_await DeviceValueAccess::value(m_database, key(DeviceKeys::serverUrl));
    if (!text)
        co_return std::nullopt;
    const QUrl address(QString::fromStdString(*text), QUrl::StrictMode);
    if (!address.isValid())
        throw core::FormatError("The stored server address is not an address", *text);
    co_return address;
}

// The parameters are taken by value because the coroutine still uses them after it has been
// suspended, when the caller's own objects may be gone.
QCoro::Task<> DeviceService::adopt(Json device, QUrl server, std::string token)
{
    // Checked before anything is written, so a refused address leaves the token and the stored
    // server as they were.
    requireServerAddress(server, "server");
    // The token store is not part of the database transaction. The token goes first: if writing it
    // throws, the address and the device record are not touched.
    co_await m_tokens.write(std::move(token));
    const std::string address = server.toString(QUrl::FullyEncoded).toStdString();
    // Address and device record are written together, so they belong to the same pairing. The
    // lambda may capture by reference because the coroutine waits here, with its locals alive,
    // until the transaction has ended.
    co_await m_database.transaction([&](SqliteConnection& connection) {
        DeviceValueAccess::setValue(connection, DeviceKeys::serverUrl, address);
        DeviceValueAccess::setJson(connection, DeviceKeys::device, device);
    });
}

// Reads address and token afresh for each client, so a new pairing takes effect with the next
// call, while a client already made keeps what it was built with.
QCoro::Task<ApiClient> DeviceService::client()
{
    const auto address = co_await server();
    if (!address)
        throw core::StateError(notRegistered);
    // A missing token is not an error here; the client is then built with none.
    std::optional<QString> token;
    if (const auto stored = co_await m_tokens.read())
        token = QString::fromStdString(*stored);
    // The token is captured by copy, since the client outlives this coroutine's locals.
    co_return ApiClient(*address, m_http, [token] { return token; });
}

QCoro::Task<ApiTexts> DeviceService::epoch()
{
    const auto activation =
        co_await DeviceValueAccess::jsonValue(m_database, key(DeviceKeys::activation));
    // Before the first activation there is no epoch, so requests go out without the header rather
    // than with an empty one.
    if (!activation)
        co_return ApiTexts{};
    co_return ApiTexts{{QStringLiteral("X-Activation-Epoch"),
                        QString::fromStdString(textForm(pulled::member(*activation, "epoch")))}};
}

// Asks for the current activation first and creates one only when needed, so calling this again
// with a running activation stores that one once more and makes no new one.
QCoro::Task<> DeviceService::activate()
{
    const ApiClient server = co_await client();
    const QString path = QStringLiteral("device/activation");
    const Json current = co_await server.get(path);
    // A copy, not a reference into the answer, since it may be replaced by the created activation
    // below.
    Json activation = pulled::member(current, "data");
    std::string method = "GET";
    // Two cases need a new activation: the server has none, so "data" is no object, or the last
    // one has ended, which a non-null "ended_at" shows.
    if (!activation.is_object() || !pulled::member(activation, "ended_at").is_null()) {
        const Json created = co_await server.post(path);
        activation = pulled::member(created, "data");
        method = "POST";
    }
    // Must come before the store: epoch() and ensureNumberBlocks() read the id and the epoch from
    // the stored record later.
    requireActivation(activation, server.requestUrl(path), method);
    co_await DeviceValueAccess::setJson(m_database, key(DeviceKeys::activation), activation);
}

QCoro::Task<> DeviceService::bootstrap()
{
    const ApiClient server = co_await client();
    const ApiTexts headers = co_await epoch();
    const Json answer = co_await server.get(QStringLiteral("device/bootstrap"), headers);
    // Refers into the answer, which therefore has to stay alive until the end of the function.
    const Json& data = pulled::member(answer, "data");
    PullNotes notes;
    // The documents and the clock's anchor share one transaction, so an answer whose server time
    // cannot be read does not leave its records stored without an anchor.
    co_await m_database.transaction([&](Transaction& transaction) {
        notes = storeBootstrap(transaction, data);
        m_clock.anchor(transaction, bootstrapServerMs(data));
    });
    // Logged after the transaction, so the notes describe what has really been stored.
    logNotes(notes);
    // Only once stored: what is shown always matches what the till keeps.
    if (!unreadableCurrency(data))
        core::MoneyFormat::apply(pulled::member(data, "currency"));
}

// Needs a stored activation and does nothing without one, so activate() comes first.
QCoro::Task<> DeviceService::ensureNumberBlocks()
{
    const auto activation =
        co_await DeviceValueAccess::jsonValue(m_database, key(DeviceKeys::activation));
    if (!activation)
        co_return;
    const std::string activationId = pulled::text(*activation, "id");
    const ApiClient server = co_await client();
    const ApiTexts headers = co_await epoch();
    // Each series is counted, requested and stored on its own. When a later request fails, the
    // blocks stored for earlier series stay.
    for (const std::string_view series : numberSeries) {
        const std::int64_t remaining = co_await m_database.run([&](SqliteConnection& connection) {
            return remainingNumbers(connection, activationId, series);
        });
        // With 20 numbers left nothing is asked for; with 19 one block is. A single block is
        // requested per series and call, even if the count should still be below 20 afterwards.
        if (remaining >= 20)
            continue;
        // Built apart from the await: g++ 12 cannot keep a braced list alive across one.
        Json request = Json::object();
        request["series"] = series;
        const Json answer =
            co_await server.post(QStringLiteral("device/number-blocks"), request, headers);
        // The server answers with one block, while storeBlocks() takes a list, so it is wrapped in
        // an array of one.
        const Json blocks = Json::array({pulled::member(answer, "data")});
        co_await m_database.transaction(
            [&](SqliteConnection& connection) { storeBlocks(connection, activationId, blocks); });
    }
}

QCoro::Task<> DeviceService::pullCatalog()
{
    const ApiClient server = co_await client();
    const ApiTexts headers = co_await epoch();
    // One after the other, in the order of the names, because later tables refer to earlier ones.
    // A stream that throws ends the pull; the streams before it keep their rows and cursors.
    for (const std::string_view stream : catalogStreamNames)
        co_await pullStream(server, headers, stream);
    // Reached only when no stream threw, so the time of the last sync is not moved by a pull that
    // broke off.
    co_await DeviceValueAccess::setValue(m_database, key(DeviceKeys::lastSync),
                                         utcText(m_clock.deviceNow()));
}

// Reads page after page and writes them in batches, which saves a transaction per page yet limits
// the rows held in memory. Since a cursor is stored with its rows, a pull that breaks off goes on
// from the last stored position next time.
QCoro::Task<> DeviceService::pullStream(const ApiClient& server, const ApiTexts& headers,
                                        std::string_view stream)
{
    const QString path = QStringLiteral("device/pull/") + QLatin1String(stream);
    const auto cursor = co_await m_database.run(
        [&](SqliteConnection& connection) { return storedSyncCursor(connection, stream); });
    PageTrail pages;
    std::optional<std::string> nextPage;
    std::vector<PullPage> unwritten;
    std::size_t unwrittenRows = 0;
    std::size_t unwrittenBytes = 0;
    std::exception_ptr failure;
    do {
        std::optional<ApiTexts> query = pageQuery(pages.token());
        // The cursor belongs only to the first request; after that the page token leads. With a
        // stored cursor of 40 the requests are cursor=40, then page=<token>, and so on. Without a
        // cursor the first one has no query.
        if (!pages.token() && cursor)
            query = ApiTexts{{QStringLiteral("cursor"), QString::number(*cursor)}};
        try {
            PullPage page = PullPage::of(co_await server.get(path, headers, query));
            // Copied before the page is moved into the batch below; the row count and the size
            // must be taken before that move too.
            nextPage = page.nextPage;
            unwrittenRows += page.rows.size();
            // The size of the rows as JSON text, a measure of what the batch holds rather than its
            // exact memory.
            unwrittenBytes += page.rows.dump().size();
            unwritten.push_back(std::move(page));
        } catch (...) {
            // C++ does not allow co_await inside a catch block, so the error is kept and the pages
            // in hand are stored after the loop.
            failure = std::current_exception();
            break;
        }
        // Either limit is enough, as a few large rows can weigh more than many small ones. The
        // test follows a whole page, so a batch may exceed a limit by part of its last page.
        if (unwrittenRows >= rowsPerTransaction || unwrittenBytes >= bytesPerTransaction) {
            // The exchange leaves a fresh, empty vector for the next pages, which a plain move
            // would not promise.
            co_await storePages(stream, std::exchange(unwritten, {}));
            unwrittenRows = 0;
            unwrittenBytes = 0;
        }
    } while (pages.follow(nextPage));
    // The pages read before a failed one are kept, as when each page was written on its own.
    co_await storePages(stream, std::move(unwritten));
    // Only now, with the earlier pages stored, does the caller learn of the failure.
    if (failure)
        std::rethrow_exception(failure);
    logCut(pages, stream);
}

QCoro::Task<> DeviceService::storePages(std::string_view stream, std::vector<PullPage> pages)
{
    // The last batch is empty when the loop has just written one or the first request failed; no
    // transaction is opened for it.
    if (pages.empty())
        co_return;
    // A row that cannot be stored is left out: it must not hold back the rest of the
    // catalogue, nor stop the cursor for ever.
    const PullNotes notes = co_await m_database.transaction([&](Transaction& transaction) {
        PullNotes skipped;
        // Made inside the transaction, on its connection, so the statements are prepared once for
        // the batch and are gone before it commits.
        CatalogRowWriter writer(transaction, stream);
        for (const PullPage& page : pages) {
            for (const Json& row : page.rows) {
                // Only BadRow is passed over. Any other exception, such as one from the database,
                // leaves the lambda and ends the batch, cursor included.
                try {
                    writer.write(row);
                } catch (const BadRow& bad) {
                    skipped.push_back(pulled::skippedNote(stream, row, bad, writer.keyName()));
                }
            }
            // Each page's position comes after the one before: the last one stands for all.
            if (page.cursor) {
                // Written in the same transaction as the rows, so the stored position is never
                // ahead of them. serverMs is read without a test: PullPage must supply it with
                // every cursor.
                storeSyncCursor(transaction, stream, *page.cursor);
                m_clock.anchor(transaction, *page.serverMs);
            }
        }
        return skipped;
    });
    logNotes(notes);
}

QCoro::Task<> DeviceService::pullPharmacy()
{
    const auto switched =
        co_await DeviceValueAccess::jsonValue(m_database, key(DeviceKeys::rvPharmacy));
    // Only the JSON value true switches this on; unlike with isTruthy(), the number 1 or the text
    // "1" does not. Without a stored switch nothing is requested.
    if (!switched || pulled::member(*switched, "enabled") != Json(true))
        co_return;
    const ApiClient server = co_await client();
    const ApiTexts headers = co_await epoch();
    // The deletion has to be awaited, which is not allowed inside the catch block, so the handler
    // only sets this flag.
    bool serverHasNoPharmacy = false;
    try {
        co_await storePharmacy(server, headers);
    } catch (const ApiException& error) {
        // A 404 on either list is taken to mean that the server has no pharmacy part. Other errors
        // go to the caller and the stored lists stay as they are.
        if (error.status() != 404)
            throw;
        serverHasNoPharmacy = true;
    }
    if (serverHasNoPharmacy)
        co_await m_database.transaction(
            [](SqliteConnection& connection) { forgetPharmacy(connection); });
}

QCoro::Task<> DeviceService::storePharmacy(const ApiClient& server, const ApiTexts& headers)
{
    // Both lists are fetched before the transaction starts: if the second request fails, the
    // stored pair is untouched, and the database is not held during the requests.
    const Json catalog = co_await server.get(QStringLiteral("rv/device/pharmacy"), headers);
    const Json denylist = co_await server.get(QStringLiteral("rv/device/denylist"), headers);
    std::optional<std::string> fetchedAt;
    // Without a time from the clock the lists are still stored, with no fetch time.
    if (const auto now = co_await m_clock.now())
        fetchedAt = utcText(*now);
    co_await m_database.transaction([&](SqliteConnection& connection) {
        storePharmacyLists(connection, pulled::member(catalog, "data"),
                           pulled::member(denylist, "data"), fetchedAt);
    });
}

QCoro::Task<ListsRead> DeviceService::pullHeldSales()
{
    const ApiClient server = co_await client();
    const ApiTexts headers = co_await epoch();
    // The whole list is read before the merge, because a row missing from it has a meaning only
    // when the list is complete. The list carries that in its "whole" flag.
    const PulledList list =
        co_await allRows(server, headers, QStringLiteral("device/pull/held_sales"));
    logNotes(co_await m_database.transaction(
        [&](SqliteConnection& connection) { return mergeHeldSales(connection, list); }));
    co_return list.whole ? ListsRead::whole : ListsRead::cut;
}

QCoro::Task<ListsRead> DeviceService::pullDocuments()
{
    // Read before the lists are requested, so a return delivered while they download is not among
    // these ids.
    const auto returnIds = co_await m_database.run(
        [](SqliteConnection& connection) { return deliveredReturnIds(connection); });
    const ApiClient server = co_await client();
    const ApiTexts headers = co_await epoch();
    const PulledList sales = co_await allRows(server, headers, QStringLiteral("device/pull/sales"));
    const PulledList quotations =
        co_await allRows(server, headers, QStringLiteral("device/pull/quotations"));
    // Sales and quotations are replaced in one transaction, after both have been read; an error in
    // the second download leaves the old copies of both.
    logNotes(co_await m_database.transaction([&](SqliteConnection& connection) {
        return replaceDocumentCopies(connection, returnIds, sales, quotations);
    }));
    // One list that was cut short is enough to report the result as cut.
    co_return sales.whole&& quotations.whole ? ListsRead::whole : ListsRead::cut;
}

QCoro::Task<PulledList> DeviceService::allRows(const ApiClient& server, const ApiTexts& headers,
                                               const QString& path)
{
    PulledList list;
    PageTrail pages;
    std::optional<std::string> nextPage;
    std::size_t bytes = 0;
    do {
        PullPage page = PullPage::of(co_await server.get(path, headers, pageQuery(pages.token())));
        // The whole list is kept for one merge: what it holds is bounded, not just its pages.
        bytes = page.rows.dump().size();
        for (Json& row : page.rows)
            list.rows.push_back(std::move(row));
        nextPage = std::move(page.nextPage);
    } while (pages.follow(nextPage, bytes));
    list.whole = !pages.cut();
    logCut(pages, path.toStdString());
    // The pull is not an error in this case, so the log is the only place besides the return value
    // where it shows.
    if (!list.whole && m_log)
        m_log("sync: " + path.toStdString() +
              " was read in part: its rows were merged and no "
              "local row was deleted");
    co_return list;
}

void DeviceService::logCut(const PageTrail& pages, std::string_view list) const
{
    // There is a note only when the reading was cut short, so a complete list logs nothing.
    if (const auto note = pages.cutNote(list); note && m_log)
        m_log("sync: " + *note);
}

void DeviceService::logNotes(const PullNotes& notes) const
{
    if (!m_log)
        return;
    // Limits the lines a bad batch can write to the log; the rest is only counted. With three
    // notes above the limit, the last line speaks of 3 more rows.
    for (std::size_t i = 0; i < notes.size() && i < loggedNotesPerPage; ++i)
        m_log("sync: " + notes[i]);
    if (notes.size() > loggedNotesPerPage)
        m_log("sync: and " + std::to_string(notes.size() - loggedNotesPerPage) +
              " more rows left out or replaced");
}

} // namespace pos::app
