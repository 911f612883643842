// The staff endpoints of the fake back office over in-memory state.
#include "tests/support/fake_team.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/fake_back_office.h"

#include <QDateTime>
#include <QStringList>

#include <functional>

namespace pos::test {
namespace {

// Answers the staff requests by editing the back office's shared team list. addStaffRoutes hands
// one StaffRoutes object to all the routes: "staff" adds a member, and "staff/<id>" with an
// optional action removes, suspends, reactivates, sets a password or reads the access history.
// Removal, a new password and reactivation also sign the member out everywhere, while suspension
// keeps the tokens known. Emails are compared trimmed and without regard to case.
std::string folded(const std::string& email)
{
    return QString::fromStdString(email).trimmed().toCaseFolded().toStdString();
}

// Both sides are folded, since the team keeps emails as they were sent.
bool emailTaken(const Json& team, const std::string& email)
{
    for (const Json& member : team)
        if (folded(textOf(member, "email")) == folded(email))
            return true;
    return false;
}

// Starts after the team's size and climbs past ids in use. With staff-1 and staff-3 left, it tries
// staff-3, finds it taken and gives staff-4.
std::string freeId(Json& team)
{
    std::size_t number = team.size() + 1;
    while (rowById(team, "staff-" + std::to_string(number)))
        ++number;
    return "staff-" + std::to_string(number);
}

// Uses the business's clock in UTC, so history times agree with the rest of the fake server.
std::string serverNow(const FakeBusinessServer& server)
{
    return QDateTime::fromMSecsSinceEpoch(server.business().serverTime(), Qt::UTC)
        .toString(Qt::ISODateWithMs)
        .toStdString();
}

// Holds references only, so the server and the back office must outlive the routes.
class StaffRoutes {
public:
    StaffRoutes(FakeBusinessServer& server, FakeBackOffice& backOffice)
        : m_server(server), m_backOffice(backOffice)
    {
    }

    FakeAnswer add(const RecordedRequest& request)
    {
        const BodyFields fields(request);
        if (!fields.has("name"))
            return nameRequired();
        // The result is dropped because the call is there for its check; the member is built from
        // the whole body further down.
        fields.filledText("name");
        if (emailTaken(m_backOffice.team, fields.filledText("email")))
            return fieldError("email", "The email has already been taken.");
        fields.filledText("password");
        fields.filledText("role");
        fields.optionalText("pin");
        if (fields.has("location_ids"))
            fields.array("location_ids");
        // The whole body becomes the member, so extra fields are kept. Password and PIN are taken
        // out before it is stored and answered, and id and status are set last so that values sent
        // for them do not count.
        Json member = fields.body();
        member.erase("password");
        member.erase("pin");
        member["id"] = freeId(m_backOffice.team);
        member["status"] = "active";
        m_backOffice.team.push_back(member);
        return data(201, member);
    }

    // "staff/<id>" and what follows it.
    FakeAnswer member(const RecordedRequest& request)
    {
        // The id is copied out of the path, so it stays valid when the member's row is erased. A
        // missing segment reads as empty text.
        const QStringList segments = segmentsOf(request);
        const std::string id = segments.value(1).toStdString();
        Json* member = rowById(m_backOffice.team, id);
        if (!member || segments.size() > 3)
            return FakeAnswer::error(404, "not_found");
        const QString action = segments.value(2);
        if (segments.size() == 2 && request.method == "DELETE")
            return removed(id);
        if (action == QLatin1String("suspend") && request.method == "POST")
            return changeAccess(*member, request, true);
        if (action == QLatin1String("reactivate") && request.method == "POST")
            return changeAccess(*member, request, false);
        if (action == QLatin1String("password") && request.method == "PUT") {
            BodyFields(request).filledText("password");
            (*member)["passwords_set"] = member->value("passwords_set", 0) + 1;
            m_backOffice.signOutEverywhere(id);
            return data(200, Json::object());
        }
        if (action == QLatin1String("access-history") && request.method == "GET") {
            // Looked up with find so that reading does not create an entry; a member without
            // history gets an empty list.
            const auto found = m_backOffice.accessHistory.find(id);
            return data(200,
                        found == m_backOffice.accessHistory.end() ? Json::array() : found->second);
        }
        // A known action with the wrong method ends here as well, so it is a 404 like an unknown
        // one.
        return FakeAnswer::error(404, "not_found");
    }

private:
    FakeAnswer removed(const std::string& id)
    {
        m_backOffice.signOutEverywhere(id);
        Json& team = m_backOffice.team;
        for (auto row = team.begin(); row != team.end(); ++row)
            if (row->value("id", "") == id) {
                team.erase(row);
                // Erasing invalidates the iterator, so the loop must stop here.
                break;
            }
        return data(200, Json::object());
    }

    FakeAnswer changeAccess(Json& member, const RecordedRequest& request, bool suspend)
    {
        const std::optional<std::string> given = BodyFields(request).optionalText("reason");
        // Only suspension needs a reason; a reactivation without one is recorded with null.
        if (suspend && !given)
            return fieldError("reason", "The reason field is required.");
        const Json reason = given ? Json(*given) : Json();
        // A suspended member's tokens stay known, to be refused as suspended; reactivated, they
        // sign in afresh.
        if (!suspend)
            m_backOffice.signOutEverywhere(member.value("id", ""));
        member["status"] = suspend ? "suspended" : "active";
        // Reactivating clears the reason on the member, while the history keeps the one given at
        // suspension.
        member["suspension_reason"] = suspend ? reason : Json();
        const FakeManager* manager = m_backOffice.managerOf(request);
        // The first change creates the member's list, and later ones are appended, so it runs
        // oldest first.
        m_backOffice.accessHistory[member.value("id", "")].push_back(
            {{"action", suspend ? "suspended" : "reactivated"},
             {"created_at", serverNow(m_server)},
             {"actor", manager->user.value("name", "")},
             {"reason", reason}});
        return data(200, Json::object());
    }

    FakeBusinessServer& m_server;
    FakeBackOffice& m_backOffice;
};

} // namespace

void addStaffRoutes(FakeBusinessServer& server, FakeBackOffice& backOffice)
{
    // Each bound route holds a share of this object, which keeps it alive after this function
    // returns.
    auto routes = std::make_shared<StaffRoutes>(server, backOffice);
    server.on("POST", QStringLiteral("staff"), std::bind_front(&StaffRoutes::add, routes));
    for (const char* method : {"GET", "POST", "PUT", "DELETE"})
        server.on(method, QStringLiteral("staff/*"), std::bind_front(&StaffRoutes::member, routes));
}

} // namespace pos::test
