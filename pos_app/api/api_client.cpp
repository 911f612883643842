// The API client's calls: the till's headers set on each request, the status read into an error
// kind and the answer's body decoded before it is read.
#include "pos_app/api/api_client.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/api/download_file_name.h"
#include "pos_app/api/reply_wait.h"
#include "pos_app/api/send_at_once.h"
#include "pos_app/api/request_globals.h"
#include "pos_app/api/response_body.h"
#include "pos_app/api/server_address.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <memory>

namespace pos::app {
namespace {

// What an ApiException names of the call that failed.
struct Call {
    std::string method;
    std::string path;
};

struct Answer {
    int status;
    QByteArray body;
    QByteArray contentType;
    QByteArray contentDisposition;
    // The body was longer than its call kind allows and was not read; `body` is empty.
    bool tooLarge = false;
    // A 204, or "Content-Length: 0": the server meant to send nothing. Any other empty body is
    // one the HTTP layer could not read (a broken chunk size, an undecodable compressed body),
    // which it reports without an error.
    bool meantEmpty = false;
};

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// A later header replaces an earlier one of the same name; names compare without regard to case.
void setHeader(ApiTexts& headers, const QString& name, const QString& value)
{
    headers.removeIf(
        [&](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

void setIdentityHeaders(ApiTexts& headers, const TokenGetter& tokenGetter)
{
    if (const auto locale = requestLocale())
        setHeader(headers, QStringLiteral("X-Locale"), *locale);
    if (const auto version = appVersion())
        setHeader(headers, QStringLiteral("X-App-Version"), *version);
    if (tokenGetter) {
        if (const auto token = tokenGetter())
            setHeader(headers, QStringLiteral("Authorization"), QStringLiteral("Bearer ") + *token);
    }
}

QString encodedQuery(const ApiTexts& query)
{
    QStringList pairs;
    for (const auto& [name, value] : query)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' +
                                     QUrl::toPercentEncoding(value));
    return pairs.join(QLatin1Char('&'));
}

std::optional<ApiErrorKind> kindOfNamedStatus(int status)
{
    switch (status) {
    case 401:
        return ApiErrorKind::unauthenticated;
    case 403:
        return ApiErrorKind::forbidden;
    case 404:
        return ApiErrorKind::notFound;
    case 409:
        return ApiErrorKind::conflict;
    case 422:
        return ApiErrorKind::rejected;
    case 429:
        return ApiErrorKind::rateLimited;
    default:
        return std::nullopt;
    }
}

ApiErrorKind jsonCallKind(int status)
{
    if (const auto named = kindOfNamedStatus(status))
        return *named;
    return status >= 500 ? ApiErrorKind::server : ApiErrorKind::unexpectedStatus;
}

// Uploads and downloads know fewer kinds: every other failing status is the server's.
ApiErrorKind transferKind(int status)
{
    const auto named = kindOfNamedStatus(status);
    return named && *named != ApiErrorKind::rateLimited ? *named : ApiErrorKind::server;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

// Connection, proxy and broken-HTTP failures; HTTP statuses and local misuse are not.
bool isTransferFailure(QNetworkReply::NetworkError error)
{
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
        error == QNetworkReply::ProtocolFailure;
}

ApiException failure(const Call& call, ApiErrorKind kind)
{
    return ApiException(kind, call.method, call.path);
}

ApiException failedStatus(const Call& call, ApiErrorKind kind, int status,
                          const std::optional<Json>& body, bool withFieldErrors)
{
    return ApiException(kind, call.method, call.path, status,
                        body ? errorCodeOf(*body) : std::nullopt,
                        body && withFieldErrors ? fieldErrorsOf(*body) : FieldErrors{});
}

int statusOf(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw std::runtime_error("HTTP request failed: " + reply->errorString().toStdString());
    return status.toInt();
}

bool meantEmpty(const QNetworkReply* reply, int status)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return status == 204 || (length.isValid() && length.toLongLong() == 0);
}

// Without a body limit the whole body is read, however long.
QCoro::Task<Answer> exchange(QNetworkReply* reply, std::chrono::milliseconds limit,
                             std::optional<qint64> bodyLimit, Timers& timers, Call call)
{
    sendAtOnce(reply);
    const auto outcome = co_await ReplyWait(reply, limit, bodyLimit, timers);
    if (outcome == ReplyWait::Outcome::destroyed)
        throw failure(call, ApiErrorKind::network);
    if (outcome == ReplyWait::Outcome::timedOut) {
        // The request is not cancelled: it may still reach the server. Its late answer is dropped.
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        throw failure(call, ApiErrorKind::timeout);
    }
    const std::unique_ptr<QNetworkReply, DeleteLater> finished(reply);
    if (outcome == ReplyWait::Outcome::tooLarge) {
        const int status = statusOf(reply);
        reply->abort(); // reading on would cost memory without end
        co_return Answer{status, {}, {}, {}, true, false};
    }
    if (isTransferFailure(reply->error()))
        throw failure(call, ApiErrorKind::network);
    const int status = statusOf(reply);
    co_return Answer{status,
                     reply->readAll(),
                     reply->rawHeader("Content-Type"),
                     reply->rawHeader("Content-Disposition"),
                     false,
                     meantEmpty(reply, status)};
}

// The body as text (none when it was too long to read) and as a JSON object when it is one.
struct ReadBody {
    std::optional<QString> text;
    std::optional<Json> object;
};

ReadBody readBody(const Answer& answer)
{
    if (answer.tooLarge)
        return {};
    QString text = decodeBodyText(answer.body, answer.contentType);
    auto object = jsonObjectOf(text);
    return {std::move(text), std::move(object)};
}

// The error object of a failed answer. The status alone says what went wrong, so bytes invalid
// in their charset (or a body too long to read) only cost the object, never the status: a 401
// or 503 must still sign out or back off.
std::optional<Json> failureObject(const Answer& answer)
{
    if (answer.tooLarge)
        return std::nullopt;
    try {
        return jsonObjectOf(decodeBodyText(answer.body, answer.contentType));
    } catch (const ResponseDecodingError&) {
        return std::nullopt;
    }
}

Json jsonCallResult(const Answer& answer, const Call& call)
{
    if (!isSuccess(answer.status))
        throw failedStatus(call, jsonCallKind(answer.status), answer.status, failureObject(answer),
                           true);
    ReadBody body = readBody(answer);
    if (body.object)
        return std::move(*body.object);
    const bool blank = body.text && body.text->trimmed().isEmpty();
    if (blank && (!answer.body.isEmpty() || answer.meantEmpty))
        return Json::object();
    throw ApiException(ApiErrorKind::malformedResponse, call.method, call.path, answer.status);
}

// A success that is no JSON object, or too long to read, still gives the empty map: the upload
// was taken, and the caller must not send the file again.
Json uploadResult(const Answer& answer, const Call& call)
{
    if (!isSuccess(answer.status))
        throw failedStatus(call, transferKind(answer.status), answer.status, failureObject(answer),
                           true);
    ReadBody body = readBody(answer);
    return std::move(body.object).value_or(Json::object());
}

DownloadedFile downloadResult(const Answer& answer, const Call& call)
{
    if (answer.status != 200)
        throw failedStatus(call, transferKind(answer.status), answer.status, failureObject(answer),
                           false);
    return DownloadedFile{answer.body, downloadFileName(answer.contentDisposition)};
}

// Quotes and line breaks would end the part's header early; browsers encode them the same way.
QString escapedPartName(QString name)
{
    return name.replace(QLatin1String("\r\n"), QLatin1String("%0D%0A"))
        .replace(QLatin1Char('\r'), QLatin1String("%0D"))
        .replace(QLatin1Char('\n'), QLatin1String("%0A"))
        .replace(QLatin1Char('"'), QLatin1String("%22"));
}

QHttpPart formPart(const QString& disposition, const QByteArray& body)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", disposition.toUtf8());
    part.setBody(body);
    return part;
}

QHttpMultiPart* multipartForm(const QByteArray& bytes, const QString& fileField,
                              const ApiTexts& fields, const QString& fileName)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields)
        form->append(formPart(QStringLiteral("form-data; name=\"%1\"").arg(escapedPartName(name)),
                              value.toUtf8()));
    QHttpPart file = formPart(QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                                  .arg(escapedPartName(fileField), escapedPartName(fileName)),
                              bytes);
    file.setRawHeader("Content-Type", "application/octet-stream");
    form->append(file);
    return form;
}

} // namespace

ApiClient::ApiClient(const QUrl& baseUrl, QNetworkAccessManager& http, TokenGetter token,
                     std::chrono::milliseconds timeLimit, Timers& timers)
    : m_root(apiRootOf(baseUrl)), m_http(&http), m_token(std::move(token)), m_timeLimit(timeLimit),
      m_timers(&timers)
{
}

QUrl ApiClient::requestUrl(QString path, const std::optional<ApiTexts>& query) const
{
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QUrl url = m_root.resolved(QUrl(path));
    if (query)
        url.setQuery(query->isEmpty() ? QString() : encodedQuery(*query), QUrl::StrictMode);
    return url;
}

QNetworkRequest ApiClient::request(const QUrl& url, ApiTexts headers, bool jsonBody) const
{
    setIdentityHeaders(headers, m_token);
    if (jsonBody)
        setHeader(headers, QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    QNetworkRequest request(url);
    // A redirect is a failing status of its own, and must not carry the token elsewhere.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name.toLatin1(), value.toUtf8());
    return request;
}

QCoro::Task<Json> ApiClient::get(QString path, ApiTexts headers,
                                 std::optional<ApiTexts> query) const
{
    return send("GET", std::move(path), std::move(headers), std::nullopt, std::move(query));
}

QCoro::Task<Json> ApiClient::post(QString path) const
{
    return send("POST", std::move(path), {}, std::nullopt, std::nullopt);
}

QCoro::Task<Json> ApiClient::post(QString path, std::optional<Json> body, ApiTexts headers) const
{
    return send("POST", std::move(path), std::move(headers), std::move(body), std::nullopt);
}

QCoro::Task<Json> ApiClient::put(QString path, Json body, ApiTexts headers) const
{
    return send("PUT", std::move(path), std::move(headers), std::move(body), std::nullopt);
}

QCoro::Task<Json> ApiClient::patch(QString path, Json body, ApiTexts headers) const
{
    return send("PATCH", std::move(path), std::move(headers), std::move(body), std::nullopt);
}

QCoro::Task<Json> ApiClient::deleteResource(QString path, ApiTexts headers) const
{
    return send("DELETE", std::move(path), std::move(headers), std::nullopt, std::nullopt);
}

QCoro::Task<Json> ApiClient::send(QByteArray method, QString path, ApiTexts headers,
                                  std::optional<Json> body, std::optional<ApiTexts> query) const
{
    const QUrl url = requestUrl(std::move(path), query);
    const Call call{method.toStdString(), url.path(QUrl::FullyEncoded).toStdString()};
    setHeader(headers, QStringLiteral("Accept"), QStringLiteral("application/json"));
    QNetworkReply* reply = nullptr;
    if (body) {
        reply = m_http->sendCustomRequest(request(url, std::move(headers), true), method,
                                          QByteArray::fromStdString(body->dump()));
    } else if (method == "POST") {
        // Empty content, so the request still says "Content-Length: 0" as servers expect of a POST.
        reply = m_http->sendCustomRequest(request(url, std::move(headers)), method, QByteArray());
    } else {
        reply = m_http->sendCustomRequest(request(url, std::move(headers)), method);
    }
    const Answer answer =
        co_await exchange(reply, m_timeLimit, maxJsonAnswerBytes, *m_timers, call);
    co_return jsonCallResult(answer, call);
}

QCoro::Task<Json> ApiClient::upload(QString path, QByteArray bytes, QString fileField,
                                    ApiTexts fields, QString fileName, ApiTexts headers) const
{
    const QUrl url = requestUrl(std::move(path));
    const Call call{"POST", url.path(QUrl::FullyEncoded).toStdString()};
    QHttpMultiPart* form = multipartForm(bytes, fileField, fields, fileName);
    setHeader(headers, QStringLiteral("Accept"), QStringLiteral("application/json"));
    QNetworkReply* reply = m_http->post(request(url, std::move(headers)), form);
    form->setParent(reply);
    const Answer answer =
        co_await exchange(reply, transferTimeLimit(), maxJsonAnswerBytes, *m_timers, call);
    co_return uploadResult(answer, call);
}

QCoro::Task<DownloadedFile> ApiClient::download(QString path, std::optional<ApiTexts> query) const
{
    const QUrl url = requestUrl(std::move(path), query);
    const Call call{"GET", url.path(QUrl::FullyEncoded).toStdString()};
    QNetworkReply* reply =
        m_http->get(request(url, {{QStringLiteral("Accept"), QStringLiteral("*/*")}}));
    const Answer answer =
        co_await exchange(reply, transferTimeLimit(), std::nullopt, *m_timers, call);
    co_return downloadResult(answer, call);
}

} // namespace pos::app
