// The back office's transport: the manager's sign-in and sign-out, JSON calls that end the
// manager session when the server no longer accepts its token, the keys of writes, and files.
#include "pos_app/manager/manager_api.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/server_object.h"
#include "pos_app/manager/typed_text.h"
#include "pos_core/errors.h"

#include <QCryptographicHash>
#include <QUrl>

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

using client_calls::ignoringAnswer;

// Carries the back office's requests over an ApiClient. JSON calls run inside watched, which
// reports a refused session before passing the error on, and writes also run inside noted, which
// records a success in the WriteTry. A write takes its key headers before it is sent, from a count
// held in that same WriteTry. Copies of a keyed transport share the WriteTry, and so one count and
// one answered flag.
bool endsSession(const ApiException& error)
{
    return error.kind() == ApiErrorKind::unauthenticated || error.code() == "account_suspended";
}

// Runs an already started call; the handler gets the expiry before the caller gets the error.
// Takes everything by value so the call outlives the ManagerApi that started it.
QCoro::Task<Json> watched(QCoro::Task<Json> call, ExpiryHandler expired)
{
    try {
        co_return co_await std::move(call);
    } catch (const ApiException& error) {
        if (!endsSession(error))
            throw;
        expired(error.code() == "account_suspended");
        throw;
    }
}

Json signInBody(const ManagerSignInRequest& request)
{
    // Business and email are trimmed, but the password goes exactly as typed, since a space may be
    // part of it.
    Json body = {{"business", trimmedText(request.business)},
                 {"email", trimmedText(request.email)},
                 {"password", request.password},
                 {"device_name", request.deviceName}};
    if (!isBlank(request.code))
        body["code"] = trimmedText(*request.code);
    return body;
}

QCoro::Task<Json> answeredInto(QCoro::Task<Json> call, std::shared_ptr<ManagerApi::WriteTry> write)
{
    Json answer = co_await std::move(call);
    // This is reached only when the call did not throw, so a failed write leaves the flag as it
    // was. The shared pointer in this frame keeps the WriteTry alive even if the ManagerApi is
    // gone by then.
    write->answered = true;
    co_return answer;
}

} // namespace

ManagerApi::ManagerApi(ApiClient client, ExpiryHandler onExpired)
    : m_client(std::move(client)), m_onExpired(std::move(onExpired))
{
}

ManagerApi ManagerApi::withWriteKey(std::string key) const
{
    ManagerApi keyed = *this;
    keyed.m_writeKey = std::move(key);
    // A fresh WriteTry restarts the numbering at 1, which is what lets a new try with the same key
    // repeat the same headers. Sending again through the old copy would go on counting and give
    // the request another key.
    keyed.m_try = std::make_shared<WriteTry>();
    return keyed;
}

QCoro::Task<Json> ManagerApi::noted(QCoro::Task<Json> call) const
{
    // Without a write key there is nothing to record, so the call is passed on as it is.
    if (!m_try)
        return call;
    return answeredInto(std::move(call), m_try);
}

ApiTexts ManagerApi::keyHeaders(const char* method, const QString& path) const
{
    if (m_writeKey.empty())
        return {};
    // The request's place in the write, never its content: a press again after a lost answer
    // sends what is typed now under the key of the first try, so a server that recorded the
    // first refuses a corrected one rather than recording a second.
    const QByteArray request = QByteArray(method) + '\n' + path.toUtf8();
    // The count rises when the headers are made, whether or not the request succeeds. Two POSTs to
    // "a/b" in one try digest "POST\na/b\n1" and "POST\na/b\n2", so they get different keys, and
    // the next try must send them in the same order to repeat those keys.
    const int nth = m_try ? ++m_try->sent[request] : 1;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(request + '\n' + QByteArray::number(nth));
    // The key is the write key, a dot and the first 24 of the digest's 64 hex digits.
    const QString key = QString::fromStdString(m_writeKey) + '.' +
        QString::fromLatin1(digest.result().toHex().left(24));
    return {{QStringLiteral("Idempotency-Key"), key}};
}

ExpiryHandler ManagerApi::expiryHandler() const
{
    // The lambda captures a copy of the handler and not this, so a call still running may outlive
    // the ManagerApi. The check is needed because calling an empty std::function throws.
    return [onExpired = m_onExpired](bool suspended) {
        if (onExpired)
            onExpired(suspended);
    };
}

QString ManagerApi::resourcePath(const QString& prefix, const std::string& id,
                                 const QString& suffix)
{
    if (!isPathSegment(id))
        throw core::ArgumentError("Not a server id", "id", id);
    // Encoding turns "a/b" into "a%2Fb", so a slash cannot start another segment. Dots are left
    // unencoded, which is why "." and ".." have to be refused above.
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(id))) +
        suffix;
}

bool ManagerApi::isPathSegment(const std::string& id)
{
    return !id.empty() && id != "." && id != "..";
}

QCoro::Task<Json> ManagerApi::getJson(QString path, std::optional<ApiTexts> query) const
{
    return watched(m_client.get(std::move(path), {}, std::move(query)), expiryHandler());
}

QCoro::Task<Json> ManagerApi::postJson(QString path) const
{
    return postJson(std::move(path), std::nullopt);
}

QCoro::Task<Json> ManagerApi::postJson(QString path, std::optional<Json> body,
                                       std::optional<std::string> idempotencyKey) const
{
    // The headers are made in a statement of their own because path is moved in the call below,
    // and the order in which arguments are evaluated is not fixed. A key given by the caller
    // replaces the derived one and leaves the count untouched.
    ApiTexts headers = idempotencyKey
        ? ApiTexts{{QStringLiteral("Idempotency-Key"), QString::fromStdString(*idempotencyKey)}}
        : keyHeaders("POST", path);
    return noted(watched(m_client.post(std::move(path), std::move(body), std::move(headers)),
                         expiryHandler()));
}

QCoro::Task<Json> ManagerApi::putJson(QString path, Json body) const
{
    // As in postJson, the path must be read here, before it is moved into the call.
    ApiTexts headers = keyHeaders("PUT", path);
    return noted(watched(m_client.put(std::move(path), std::move(body), std::move(headers)),
                         expiryHandler()));
}

QCoro::Task<Json> ManagerApi::patchJson(QString path, Json body) const
{
    ApiTexts headers = keyHeaders("PATCH", path);
    return noted(watched(m_client.patch(std::move(path), std::move(body), std::move(headers)),
                         expiryHandler()));
}

QCoro::Task<Json> ManagerApi::deleteJson(QString path) const
{
    ApiTexts headers = keyHeaders("DELETE", path);
    return noted(
        watched(m_client.deleteResource(std::move(path), std::move(headers)), expiryHandler()));
}

QCoro::Task<std::optional<Json>> ManagerApi::findRow(QString path, std::string id,
                                                     int perPage) const
{
    // The search gives up after maxPages: with 100 rows a page, a row beyond the first 5000 is
    // reported as not found.
    for (int page = 1; page <= maxPages; ++page) {
        const ApiTexts query{{QStringLiteral("per_page"), QString::number(perPage)},
                             {QStringLiteral("page"), QString::number(page)}};
        const Json answer = co_await getJson(path, query);
        std::vector<Json> rows;
        list_page::appendRows(answer, rows);
        // The comparison is between JSON values, so the id "7" matches the text "7" but not the
        // number 7.
        for (Json& row : rows)
            if (row.is_object() && row.value("id", Json()) == id)
                co_return std::move(row);
        // An empty page ends the search even when the answer claims more pages.
        if (rows.empty() || !list_page::hasMore(answer))
            break;
    }
    co_return std::nullopt;
}

QCoro::Task<DownloadedFile> ManagerApi::download(QString path, std::optional<ApiTexts> query) const
{
    return m_client.download(std::move(path), std::move(query));
}

QCoro::Task<Json> ManagerApi::uploadFile(QString path, QByteArray bytes, QString field,
                                         QString fileName, ApiTexts fields) const
{
    // An upload counts as a POST, so it shares its numbering with postJson calls to the same path.
    ApiTexts headers = keyHeaders("POST", path);
    return noted(m_client.upload(std::move(path), std::move(bytes), std::move(field),
                                 std::move(fields), std::move(fileName), std::move(headers)));
}

QCoro::Task<ManagerToken> ManagerApi::signIn(ManagerSignInRequest request) const
{
    auto call = postJson(QStringLiteral("auth/token"), signInBody(request));
    const Json answer = co_await std::move(call);
    // The data is read in place inside answer, which must therefore live until the token and user
    // have been built.
    const Json& data = server_object::dataObject(answer);
    co_return ManagerToken{pulled::text(data, "token"),
                           ManagerUser::fromJson(pulled::object(data, "user"))};
}

QCoro::Task<> ManagerApi::signOut() const
{
    // Signing out deletes the resource that signIn posts to, and the answer's content is not used.
    return ignoringAnswer(deleteJson(QStringLiteral("auth/token")));
}

} // namespace pos::app
