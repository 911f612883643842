// The till's side of the server link for everything that belongs to the device: pairing,
// activation, bootstrap, number blocks and the pulls of server-owned data.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/device/device_token_store.h"
#include "pos_app/device/pull_page.h"
#include "pos_app/device/pulled_row.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QNetworkAccessManager;

namespace pos::app {

class AppDatabase;
class PageTrail;
class TrustedClock;

// Whether the whole-list pulls of one step read every list to its end; a cut list deleted
// nothing locally and is read again by the next run.
enum class ListsRead { whole, cut };

// Keeps no state of its own: the server address, the token and the activation are read from
// storage by each operation, and each operation that talks to the server makes one client for
// all its requests. Server failures arrive as ApiException; a required key missing from an
// answer as a TypeError. All calls on the database's owning thread, one at a time.
class DeviceService {
public:
    using Log = std::function<void(std::string_view line)>;

    static constexpr const char* notRegistered = "This device is not registered with a server.";
    // Rows a page may leave out before the log stops naming each of them.
    static constexpr std::size_t loggedNotesPerPage = 20;

    DeviceService(AppDatabase& database, DeviceTokenStore& tokens, QNetworkAccessManager& http,
                  TrustedClock& clock, Log log = {});

    // The stored server address; none before pairing. Throws core::FormatError for stored text
    // that is not an address.
    QCoro::Task<std::optional<QUrl>> server();

    // Stores a pairing: the token first, then the address and the device in one transaction.
    // An address the till must not talk to is refused (ServerAddressError) before anything is
    // stored.
    QCoro::Task<> adopt(Json device, QUrl server, std::string token);

    // Makes sure a live register activation is stored: the server's current one while it has
    // not ended, else a new one.
    QCoro::Task<> activate();

    // Pulls the bootstrap document and stores it in one transaction, the clock anchored inside
    // it; then applies the business currency to money formatting.
    QCoro::Task<> bootstrap();

    // Asks for a number block of every series with fewer than 20 numbers left.
    QCoro::Task<> ensureNumberBlocks();

    // The nine catalogue streams from their stored cursors, one transaction per page with its
    // cursor and clock anchor; then "last_sync".
    QCoro::Task<> pullCatalog();
    // The medicine catalogue and denylist while the pharmacy rules are on; a 404 switches them
    // off.
    QCoro::Task<> pullPharmacy();
    // Every page of held sales, then one merge.
    QCoro::Task<ListsRead> pullHeldSales();
    // Every page of store sales and open quotations, then one replacement.
    QCoro::Task<ListsRead> pullDocuments();

private:
    QCoro::Task<ApiClient> client();
    // {"X-Activation-Epoch": the activation's epoch} while an activation is stored.
    QCoro::Task<ApiTexts> epoch();
    QCoro::Task<PulledList> allRows(const ApiClient& client, const ApiTexts& headers,
                                    const QString& path);
    // Pages are stored a few together, in one transaction of at least rowsPerTransaction rows
    // or bytesPerTransaction of their JSON text (but the last): each commit waits for the disk,
    // and a first sync of 100,000 variants is thousands of pages.
    static constexpr std::size_t rowsPerTransaction = 1'000;
    static constexpr std::size_t bytesPerTransaction = std::size_t{4} << 20;
    QCoro::Task<> pullStream(const ApiClient& client, const ApiTexts& headers,
                             std::string_view stream);
    QCoro::Task<> storePages(std::string_view stream, std::vector<PullPage> pages);
    QCoro::Task<> storePharmacy(const ApiClient& client, const ApiTexts& headers);
    void logNotes(const PullNotes& notes) const;
    void logCut(const PageTrail& pages, std::string_view list) const;

    AppDatabase& m_database;
    DeviceTokenStore& m_tokens;
    QNetworkAccessManager& m_http;
    TrustedClock& m_clock;
    Log m_log;
};

} // namespace pos::app
