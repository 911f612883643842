// The back office's transport: the manager's sign-in and sign-out, JSON calls (for the features'
// clients, see manager_json.h) that end the manager session when the server no longer accepts
// its token, the keys of writes, and files. The server's other paths belong to the features'
// clients (`*_client`).
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/manager/manager_user.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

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

    // The token of the session this transport carries ("auth/token"), and its end: the one
    // path that is the transport's own, not a feature's.
    QCoro::Task<ManagerToken> signIn(ManagerSignInRequest request) const;
    QCoro::Task<> signOut() const;

    // `prefix` and the server id as one path segment, so an id can never reach another
    // endpoint; an empty id, "." and ".." are refused with an ArgumentError on "id".
    static QString resourcePath(const QString& prefix, const std::string& id,
                                const QString& suffix = {});
    // Whether the id can travel as one path segment: not empty, ".", or "..".
    static bool isPathSegment(const std::string& id);

private:
    // The generic JSON and file calls, told in ManagerJson: they speak the server's wire format
    // and take its paths, so only this folder's features' clients (and their tests) reach them,
    // and screens get records.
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
    QCoro::Task<DownloadedFile> download(QString path,
                                         std::optional<ApiTexts> query = std::nullopt) const;

    ExpiryHandler expiryHandler() const;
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
