// The back office's client: JSON calls that end the manager session when the server no longer
// accepts its token, the all-pages routine, files, and the typed sign-in, team, device and
// report operations.
#include "pos_app/manager/manager_api.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"
#include "pos_app/manager/typed_text.h"
#include "pos_core/errors.h"

#include <QUrl>

#include <nlohmann/json.hpp>

namespace pos::app {
namespace {

bool endsSession(const ApiException& error)
{
    return error.kind() == ApiErrorKind::unauthenticated || error.code() == "account_suspended";
}

// Coroutines here name each call before awaiting it: GCC 12 destroys temporaries handed to a
// call inside a co_await twice.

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

// A page's "data" as rows; absent or null adds none.
void appendRows(const Json& page, std::vector<Json>& rows)
{
    const Json& data = pulled::member(page, "data");
    if (data.is_null())
        return;
    for (const Json& row : pulled::list(page, "data")) {
        if (!row.is_object())
            throw BadRow("a row of \"data\" is not an object");
        rows.push_back(row);
    }
}

// A "meta" number truncated to an integer; absent or null counts as 1.
std::int64_t pageNumber(const Json& meta, std::string_view key)
{
    return pulled::optionalWholeNumber(meta, key).value_or(1);
}

bool hasMore(const Json& page)
{
    const Json& meta = pulled::member(page, "meta");
    if (!meta.is_object())
        return false;
    return pageNumber(meta, "current_page") < pageNumber(meta, "last_page");
}

// Brace-initialised lists are built outside the coroutines: GCC cannot copy their string
// literals into a coroutine frame.
ApiTexts pageQuery(int page)
{
    return {{QStringLiteral("page"), QString::number(page)}};
}

Json signInBody(const ManagerSignInRequest& request)
{
    Json body = {{"business", trimmedText(request.business)},
                 {"email", trimmedText(request.email)},
                 {"password", request.password},
                 {"device_name", request.deviceName}};
    if (!isBlank(request.code))
        body["code"] = trimmedText(*request.code);
    return body;
}

Json newMemberBody(const NewTeamMember& member)
{
    Json body = {{"name", trimmedText(member.name)},
                 {"email", trimmedText(member.email)},
                 {"password", member.password},
                 {"role", member.role},
                 {"location_ids", member.locationIds}};
    if (!trimmedText(member.pin).empty())
        body["pin"] = trimmedText(member.pin);
    return body;
}

QCoro::Task<std::vector<Json>> allPages(ApiClient client, ExpiryHandler expired, QString path)
{
    std::vector<Json> rows;
    for (int page = 1; page <= ManagerApi::maxPages; ++page) {
        auto call = watched(client.get(path, {}, pageQuery(page)), expired);
        const Json answer = co_await std::move(call);
        appendRows(answer, rows);
        if (!hasMore(answer))
            break;
    }
    co_return rows;
}

QCoro::Task<> ignoringAnswer(QCoro::Task<Json> call)
{
    co_await std::move(call);
}

template <typename Record>
std::vector<Record> recordsOf(const std::vector<Json>& rows)
{
    std::vector<Record> records;
    records.reserve(rows.size());
    for (const Json& row : rows)
        records.push_back(Record::fromJson(row));
    return records;
}

} // namespace

ManagerApi::ManagerApi(ApiClient client, ExpiryHandler onExpired)
    : m_client(std::move(client)), m_onExpired(std::move(onExpired))
{
}

ExpiryHandler ManagerApi::expiryHandler() const
{
    return [onExpired = m_onExpired](bool suspended) {
        if (onExpired)
            onExpired(suspended);
    };
}

QString ManagerApi::resourcePath(const QString& prefix, const std::string& id,
                                 const QString& suffix)
{
    if (id.empty() || id == "." || id == "..")
        throw core::ArgumentError("Not a server id", "id", id);
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(id))) +
        suffix;
}

QCoro::Task<Json> ManagerApi::getJson(QString path, std::optional<ApiTexts> query) const
{
    return watched(m_client.get(std::move(path), {}, std::move(query)), expiryHandler());
}

QCoro::Task<Json> ManagerApi::postJson(QString path) const
{
    return postJson(std::move(path), std::nullopt);
}

QCoro::Task<Json> ManagerApi::postJson(QString path, std::optional<Json> body) const
{
    return watched(m_client.post(std::move(path), std::move(body)), expiryHandler());
}

QCoro::Task<Json> ManagerApi::putJson(QString path, Json body) const
{
    return watched(m_client.put(std::move(path), std::move(body)), expiryHandler());
}

QCoro::Task<Json> ManagerApi::patchJson(QString path, Json body) const
{
    return watched(m_client.patch(std::move(path), std::move(body)), expiryHandler());
}

QCoro::Task<Json> ManagerApi::deleteJson(QString path) const
{
    return watched(m_client.deleteResource(std::move(path)), expiryHandler());
}

QCoro::Task<std::vector<Json>> ManagerApi::getAllJson(QString path) const
{
    return allPages(m_client, expiryHandler(), std::move(path));
}

QCoro::Task<DownloadedFile> ManagerApi::download(QString path, std::optional<ApiTexts> query) const
{
    return m_client.download(std::move(path), std::move(query));
}

QCoro::Task<Json> ManagerApi::uploadFile(QString path, QByteArray bytes, QString field,
                                         QString fileName, ApiTexts fields) const
{
    return m_client.upload(std::move(path), std::move(bytes), std::move(field), std::move(fields),
                           std::move(fileName));
}

QCoro::Task<ManagerToken> ManagerApi::signIn(ManagerSignInRequest request) const
{
    auto call = postJson(QStringLiteral("auth/token"), signInBody(request));
    const Json answer = co_await std::move(call);
    const Json& data = server_object::dataObject(answer);
    co_return ManagerToken{pulled::text(data, "token"),
                           ManagerUser::fromJson(pulled::object(data, "user"))};
}

QCoro::Task<> ManagerApi::signOut() const
{
    return ignoringAnswer(deleteJson(QStringLiteral("auth/token")));
}

QCoro::Task<std::vector<TeamMember>> ManagerApi::team() const
{
    auto call = getAllJson(QStringLiteral("staff"));
    co_return recordsOf<TeamMember>(co_await std::move(call));
}

QCoro::Task<TeamMember> ManagerApi::addTeamMember(NewTeamMember member) const
{
    auto call = postJson(QStringLiteral("staff"), newMemberBody(member));
    const Json answer = co_await std::move(call);
    co_return TeamMember::fromJson(server_object::dataObject(answer));
}

QCoro::Task<Json> ManagerApi::removeTeamMember(std::string id) const
{
    return deleteJson(resourcePath(QStringLiteral("staff/"), id));
}

QCoro::Task<Json> ManagerApi::suspendTeamMember(std::string id, std::string reason) const
{
    return postJson(resourcePath(QStringLiteral("staff/"), id, QStringLiteral("/suspend")),
                    Json{{"reason", reason}});
}

QCoro::Task<Json> ManagerApi::reactivateTeamMember(std::string id,
                                                   std::optional<std::string> reason) const
{
    Json body = Json::object();
    if (reason)
        body["reason"] = *reason;
    return postJson(resourcePath(QStringLiteral("staff/"), id, QStringLiteral("/reactivate")),
                    std::move(body));
}

QCoro::Task<Json> ManagerApi::setTeamMemberPassword(std::string id, std::string password) const
{
    return putJson(resourcePath(QStringLiteral("staff/"), id, QStringLiteral("/password")),
                   Json{{"password", password}});
}

QCoro::Task<std::vector<AccessEvent>> ManagerApi::accessHistory(std::string id) const
{
    auto call =
        getJson(resourcePath(QStringLiteral("staff/"), id, QStringLiteral("/access-history")));
    const Json answer = co_await std::move(call);
    std::vector<Json> rows;
    appendRows(answer, rows);
    co_return recordsOf<AccessEvent>(rows);
}

QCoro::Task<std::vector<TillDevice>> ManagerApi::devices() const
{
    auto call = getAllJson(QStringLiteral("devices"));
    co_return recordsOf<TillDevice>(co_await std::move(call));
}

QCoro::Task<Json> ManagerApi::revokeDevice(std::string id) const
{
    return deleteJson(resourcePath(QStringLiteral("devices/"), id));
}

QCoro::Task<TodayReport> ManagerApi::today() const
{
    auto call = getJson(QStringLiteral("reports/today"));
    const Json answer = co_await std::move(call);
    co_return TodayReport::fromJson(server_object::dataObject(answer));
}

QCoro::Task<> ManagerApi::changeOwnPassword(std::string currentPassword,
                                            std::string newPassword) const
{
    return ignoringAnswer(putJson(QStringLiteral("app/password"),
                                  Json{{"current_password", currentPassword},
                                       {"password", newPassword},
                                       {"password_confirmation", newPassword}}));
}

} // namespace pos::app
