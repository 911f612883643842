// The back office's client: JSON calls (for the typed clients, see manager_json.h) that end the
// manager session when the server no longer accepts its token, the all-pages routine, files, and
// the typed sign-in, report, catalogue and stock operations.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/barcode_hit.h"
#include "pos_app/manager/ledger_account.h"
#include "pos_app/manager/manager_user.h"
#include "pos_app/manager/named_entry.h"
#include "pos_app/manager/place.h"
#include "pos_app/manager/product_info.h"
#include "pos_app/manager/result_page.h"
#include "pos_app/manager/today_report.h"
#include "pos_app/manager/transfer_info.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// Told that the server refused the manager's token, or that the account is suspended.
using ExpiryHandler = std::function<void(bool suspended)>;

struct ManagerSignInRequest {
    std::string business;
    std::optional<std::string> code; // sent only when not blank
    std::string deviceName;
    std::string email;
    std::string password;
};

struct ManagerToken {
    std::string token;
    ManagerUser user;
};

// A new product with its one variant.
struct NewProduct {
    std::string name;
    std::optional<std::string> taxId; // JSON null when none
    bool taxInclusive = true;
    std::optional<std::string> categoryId; // JSON null when none
    std::int64_t price = 0;                // minor units
    std::string sku;                       // sent only when not blank
    std::string barcode;                   // sent only when not blank
};

// Goods that arrived from a supplier, one line per scanned code.
struct GoodsReceipt {
    std::string supplierId;
    std::string locationId;
    std::string supplierReference; // the supplier's delivery note; sent only when not blank
    std::vector<ScannedLine> lines;
    // The same key for every try of one delivery, so a server that took it once takes it only
    // once; no key is sent when empty.
    std::string idempotencyKey = {};
};

struct NewTransfer {
    std::string fromLocationId;
    std::string toLocationId;
    std::string note; // sent only when not blank
    std::vector<ScannedLine> lines;
};

// Holds no token: the client's token getter is asked at every request. A 401 or the code
// "account_suspended" on a JSON call reaches `onExpired` before the caller sees the failure;
// downloads and uploads are not watched, so a refused file never ends the session.
class ManagerApi {
public:
    // However large "last_page" is, a server that never ends its pages cannot hold the till.
    static constexpr int maxPages = 50;

    explicit ManagerApi(ApiClient client, ExpiryHandler onExpired = {});

    // A copy whose every write (POST, PUT, PATCH, DELETE, upload) carries an "Idempotency-Key":
    // `key`, a dot and a digest of the request's method, path and how many requests of the same
    // method and path this copy (and the copies made of it) sent before. Each request of one
    // intended write so has a key of its own, and every try of the write repeats it, whatever
    // the content: the server answers the same content as it answered the first time without
    // writing again (a retry, or the HTTP layer's own resend), and refuses other content under
    // it ("idempotency_conflict") instead of recording a second write. A key given to postJson
    // stays as given.
    ManagerApi withWriteKey(std::string key) const;
    const std::string& writeKey() const { return m_writeKey; }
    // Whether the server answered a write of this keyed copy, or of a copy made of it, with a
    // success: a failure after that (an answer that does not read) may have left it recorded.
    bool writeAnswered() const { return m_try && m_try->answered; }

    // What one try of a keyed write has sent and been answered.
    struct WriteTry {
        bool answered = false;
        std::map<QByteArray, int> sent; // by method and path
    };

    QCoro::Task<DownloadedFile> download(QString path,
                                         std::optional<ApiTexts> query = std::nullopt) const;

    QCoro::Task<ManagerToken> signIn(ManagerSignInRequest request) const;
    QCoro::Task<> signOut() const;

    QCoro::Task<TodayReport> today() const;
    QCoro::Task<> changeOwnPassword(std::string currentPassword, std::string newPassword) const;

    // 25 products a page, searched by the trimmed text unless it is blank.
    QCoro::Task<ResultPage<ProductInfo>> products(std::string search, int page = 1) const;
    QCoro::Task<ProductInfo> product(std::string id) const;
    QCoro::Task<ProductInfo> createProduct(NewProduct product) const;
    // A code the server makes up for a new product.
    QCoro::Task<std::string> generateBarcode() const;
    // The trimmed code as one path segment; none when the server knows no such code, and
    // without asking for a code that is blank, "." or "..", which no segment can carry.
    QCoro::Task<std::optional<BarcodeHit>> lookup(std::string code) const;
    QCoro::Task<AllPages<NamedEntry>> categories() const;
    QCoro::Task<AllPages<NamedEntry>> taxes() const; // each with its rate
    // Every page of the suppliers and of the locations (inactive ones and other types included).
    QCoro::Task<AllPages<NamedEntry>> suppliers() const;
    QCoro::Task<AllPages<Place>> places() const;
    QCoro::Task<Place> addStore(std::string name) const;
    // Stock goes up by each line as scanned (the server knows a pack by its code); gives the
    // goods receipt's number.
    QCoro::Task<std::string> receive(GoodsReceipt receipt) const;
    QCoro::Task<ResultPage<TransferInfo>> transfers(std::optional<std::string> status,
                                                    int page = 1) const;
    QCoro::Task<TransferInfo> transfer(std::string id) const;
    // One item per variant in the order it was first scanned, a pack counted in base units.
    QCoro::Task<TransferInfo> createTransfer(NewTransfer transfer) const;
    QCoro::Task<TransferInfo> sendTransfer(std::string id) const;
    QCoro::Task<TransferInfo> receiveTransfer(std::string id) const;
    QCoro::Task<TransferInfo> cancelTransfer(std::string id) const;

    // `prefix` and the server id as one path segment, so an id can never reach another
    // endpoint; an empty id, "." and ".." are refused with an ArgumentError on "id".
    static QString resourcePath(const QString& prefix, const std::string& id,
                                const QString& suffix = {});
    // Whether the id can travel as one path segment: not empty, ".", or "..".
    static bool isPathSegment(const std::string& id);

private:
    // The generic JSON calls, told in ManagerJson: they speak the server's wire format, so only
    // this folder's typed clients (and their tests) reach them, and screens get records.
    friend class ManagerJson;

    QCoro::Task<Json> getJson(QString path, std::optional<ApiTexts> query = std::nullopt) const;
    QCoro::Task<Json> postJson(QString path) const;
    QCoro::Task<Json> postJson(QString path, std::optional<Json> body,
                               std::optional<std::string> idempotencyKey = std::nullopt) const;
    QCoro::Task<Json> putJson(QString path, Json body) const;
    QCoro::Task<Json> patchJson(QString path, Json body) const;
    QCoro::Task<Json> deleteJson(QString path) const;
    QCoro::Task<std::optional<Json>> findRow(QString path, std::string id, int perPage) const;

    QCoro::Task<Json> uploadFile(QString path, QByteArray bytes, QString field, QString fileName,
                                 ApiTexts fields = {}) const;

    ExpiryHandler expiryHandler() const;
    // POST "transfers/<id>/<action>" without a body.
    QCoro::Task<TransferInfo> transferAction(std::string id, QString action) const;
    // The key header of a write, when this client keys its writes.
    ApiTexts keyHeaders(const char* method, const QString& path) const;
    // The write `call`, noted in writeAnswered once it succeeds.
    QCoro::Task<Json> noted(QCoro::Task<Json> call) const;

    ApiClient m_client;
    ExpiryHandler m_onExpired;
    std::string m_writeKey;
    std::shared_ptr<WriteTry> m_try;
};

} // namespace pos::app
