// The client of the business server's HTTP API: JSON calls, uploads and downloads with the
// till's headers and a time limit. The manager services build their calls on it.
#pragma once

#include "pos_app/platform/timers.h"
#include "pos_core/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

namespace pos::app {

// Name and value pairs: request headers, query parameters, form fields.
using ApiTexts = QList<std::pair<QString, QString>>;

// Asked once per request, just before sending; a value becomes the bearer token.
using TokenGetter = std::function<std::optional<QString>()>;

struct DownloadedFile {
    QByteArray bytes;
    std::optional<QString> fileName;
};

// The one road to the business server: JSON calls, uploads and downloads under the server's
// API root, with the till's headers and a time limit. Every failure the network or the server
// causes is thrown as ApiException; a body whose bytes are invalid in their charset throws
// ResponseDecodingError. The HTTP client is shared and owned by the caller. Each call copies
// what it needs before it first waits, so the client may go away while calls are in flight.
class ApiClient {
public:
    static constexpr std::chrono::milliseconds defaultTimeLimit{20'000};

    // Throws ServerAddressError ("baseUrl") for an address the till must not talk to. The time
    // limits run on timers, which must outlive the calls.
    ApiClient(const QUrl& baseUrl, QNetworkAccessManager& http, TokenGetter token = {},
              std::chrono::milliseconds timeLimit = defaultTimeLimit,
              Timers& timers = systemTimers());

    const QUrl& apiRoot() const { return m_root; }
    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    // Uploads and downloads get three times the time of a JSON call.
    std::chrono::milliseconds transferTimeLimit() const { return m_timeLimit * 3; }

    // `path` relative to the API root (one leading "/" is dropped); a given `query` replaces
    // the path's own query.
    QUrl requestUrl(QString path, const std::optional<ApiTexts>& query = std::nullopt) const;

    QCoro::Task<Json> get(QString path, ApiTexts headers = {},
                          std::optional<ApiTexts> query = std::nullopt) const;
    // A POST without a body. (An overload, not a default argument: the default would need
    // the whole JSON type in this header.)
    QCoro::Task<Json> post(QString path) const;
    QCoro::Task<Json> post(QString path, std::optional<Json> body, ApiTexts headers = {}) const;
    QCoro::Task<Json> put(QString path, Json body, ApiTexts headers = {}) const;
    QCoro::Task<Json> patch(QString path, Json body, ApiTexts headers = {}) const;
    QCoro::Task<Json> deleteResource(QString path, ApiTexts headers = {}) const;

    // One multipart POST: the form fields, then the file part.
    QCoro::Task<Json> upload(QString path, QByteArray bytes, QString fileField, ApiTexts fields,
                             QString fileName, ApiTexts headers = {}) const;

    // One GET of a file; only 200 succeeds.
    QCoro::Task<DownloadedFile> download(QString path,
                                         std::optional<ApiTexts> query = std::nullopt) const;

private:
    QCoro::Task<Json> send(QByteArray method, QString path, ApiTexts headers,
                           std::optional<Json> body, std::optional<ApiTexts> query) const;
    // The till's headers over the caller's; a JSON body's type goes last.
    QNetworkRequest request(const QUrl& url, ApiTexts headers, bool jsonBody = false) const;

    QUrl m_root;
    QNetworkAccessManager* m_http;
    TokenGetter m_token;
    std::chrono::milliseconds m_timeLimit;
    Timers* m_timers;
};

} // namespace pos::app
