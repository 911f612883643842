// The back office's calls on the business's staff.
#include "pos_app/manager/team_client.h"

#include "pos_app/manager/client_calls.h"
#include "pos_app/manager/manager_api.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/typed_text.h"

namespace pos::app::team_api {
namespace {

using namespace client_calls;

// Makes the staff requests of the back office and maps their answers. Calls on one member build
// their path here from the member's id; the team and the access history are gathered over all
// their pages by everyPage and allRecords. The calls that change an existing account ignore the
// answer, so a caller has to read the team again to see the effect.
QString memberPath(const std::string& id, const QString& suffix = {})
{
    return ManagerApi::resourcePath(QStringLiteral("staff/"), id, suffix);
}

Json newMemberBody(const NewTeamMember& member)
{
    // Name and email are trimmed, but the password goes out exactly as given, since blanks can be
    // part of it.
    Json body = {{"name", trimmedText(member.name)},
                 {"email", trimmedText(member.email)},
                 {"password", member.password},
                 {"role", core::wordOf(member.role)},
                 {"location_ids", member.locationIds}};
    // A blank pin leaves the key out altogether: " 1234 " is sent as "1234", while "   " sends no
    // "pin".
    if (!trimmedText(member.pin).empty())
        body["pin"] = trimmedText(member.pin);
    return body;
}

} // namespace

QCoro::Task<AllPages<TeamMember>> members(ManagerApi api)
{
    // The api is moved on because this parameter ends when the function returns, before the later
    // pages are fetched.
    return allRecords<TeamMember>(everyPage(std::move(api), QStringLiteral("staff")));
}

QCoro::Task<TeamMember> add(const ManagerApi& api, NewTeamMember member)
{
    return fromData(ManagerJson::postJson(api, QStringLiteral("staff"), newMemberBody(member)),
                    TeamMember::fromJson);
}

QCoro::Task<> remove(const ManagerApi& api, std::string id)
{
    return ignoringAnswer(ManagerJson::deleteJson(api, memberPath(id)));
}

QCoro::Task<> suspend(const ManagerApi& api, std::string id, std::string reason)
{
    return ignoringAnswer(ManagerJson::postJson(api, memberPath(id, QStringLiteral("/suspend")),
                                                Json{{"reason", reason}}));
}

QCoro::Task<> reactivate(const ManagerApi& api, std::string id, std::optional<std::string> reason)
{
    // Made an object at once, so that without a reason the body is {} and not null.
    Json body = Json::object();
    if (reason)
        body["reason"] = *reason;
    return ignoringAnswer(
        ManagerJson::postJson(api, memberPath(id, QStringLiteral("/reactivate")), std::move(body)));
}

QCoro::Task<> setPassword(const ManagerApi& api, std::string id, std::string password)
{
    return ignoringAnswer(ManagerJson::putJson(api, memberPath(id, QStringLiteral("/password")),
                                               Json{{"password", password}}));
}

QCoro::Task<> changeOwnPassword(const ManagerApi& api, std::string currentPassword,
                                std::string newPassword)
{
    // The path holds no member id. The confirmation repeats newPassword, so it matches by
    // construction; comparing two typed entries is left to the caller.
    return ignoringAnswer(ManagerJson::putJson(api, QStringLiteral("app/password"),
                                               Json{{"current_password", currentPassword},
                                                    {"password", newPassword},
                                                    {"password_confirmation", newPassword}}));
}

QCoro::Task<AllPages<AccessEvent>> accessHistory(ManagerApi api, std::string id)
{
    const QString path = memberPath(id, QStringLiteral("/access-history"));
    return allRecords<AccessEvent>(everyPage(std::move(api), path));
}

} // namespace pos::app::team_api
