// The back-office endpoints of the fake business server: manager tokens, the team (its writes in
// fake_team), the today report and the signed-in user's own password, over in-memory state.
#pragma once

#include "pos_core/json.h"
#include "tests/support/fake_business_server.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::test {

struct FakeManager {
    std::string business;
    std::string email;
    std::string password;
    std::optional<std::string> twoFactorCode; // asked for when set
    Json user;
};

// Installs its routes on the server it is given; tests set the members before the calls and
// read them afterwards. Every back-office request but the sign-in wants a live manager token:
// the server answers unauthenticated() to one without before any route, so a route may take
// managerOf() as found. The account routes ("app/...") check their own tokens.
class FakeBackOffice {
public:
    explicit FakeBackOffice(FakeBusinessServer& server);
    // Takes its sign-in check off the server, which may outlive it.
    ~FakeBackOffice();
    FakeBackOffice(const FakeBackOffice&) = delete;
    FakeBackOffice& operator=(const FakeBackOffice&) = delete;

    // Adds a manager of the business "corner" and gives their e-mail.
    FakeManager& addManager(std::string email, std::string password);

    std::vector<FakeManager> managers;
    std::map<std::string, std::size_t> tokens; // live token -> index into managers
    Json team = Json::array();
    // Member id -> their suspensions and reactivations, oldest first.
    std::map<std::string, Json> accessHistory;
    Json today;
    // When set, what "reports/today" answers instead of `today`, figured at each request.
    std::function<Json()> todayReport;
    std::size_t pageSize = 20;
    // Told the index into `managers` of whoever changed their own password.
    std::function<void(std::size_t)> onPasswordChanged;
    // A new live token for managers[index].
    std::string issueToken(std::size_t index);
    // The manager whose live token the request carries; none without one.
    FakeManager* managerOf(const RecordedRequest& request);
    const FakeManager* managerOf(const RecordedRequest& request) const;
    // Whether the request carries a live manager token.
    bool signedIn(const RecordedRequest& request) const;
    // The manager's row in the team, as the staff routes keep it; a manager the team does not
    // list is an active member of their first role.
    Json memberOf(const FakeManager& manager) const;
    // 403 "account_suspended" for a manager the team lists as suspended: their sign-in and
    // every request with a token of theirs are refused with it until they are reactivated.
    std::optional<FakeAnswer> suspension(const FakeManager& manager) const;
    // Ends every live token of the team member `memberId`: they are signed out everywhere.
    void signOutEverywhere(const std::string& memberId);

private:
    void addRoutes(FakeBusinessServer& server);
    FakeAnswer signIn(const RecordedRequest& request);
    FakeAnswer signOut(const RecordedRequest& request);
    FakeAnswer changePassword(const RecordedRequest& request);
    FakeAnswer page(const Json& rows, const RecordedRequest& request) const;

    FakeBusinessServer& m_server;
    int m_issued = 0;
};

// The request's bearer token; empty without one.
std::string bearerOf(const RecordedRequest& request);
// The body's text under `key`; empty when absent or not text.
std::string textOf(const Json& body, const char* key);

// The decoded segments of the request's path below the API root: "transfers/a%2Fb/send"
// gives "transfers", "a/b", "send".
QStringList segmentsOf(const RecordedRequest& request);
// The decoded segment at `index` of segmentsOf; empty when there is none.
std::string pathSegment(const RecordedRequest& request, int index);

// The page of `rows` the request's "page" asks for, "per_page" rows a page (`pageSize` when
// it names none), with the "meta" of a paged list.
FakeAnswer listPage(const Json& rows, const RecordedRequest& request, std::size_t pageSize);

// The row of `rows` whose "id" is `id`, or null.
Json* rowById(Json& rows, const std::string& id);
// {"data": value} under `status`.
FakeAnswer data(int status, const Json& value);

// {"message": ..., "errors": {field: [message]}} under 422, as the server refuses a form.
FakeAnswer fieldError(const std::string& field, const std::string& message);
// The fieldError of a form whose name is missing or empty.
FakeAnswer nameRequired();
// The fieldError of a sign-in whose two-factor code is wrong, or missing from `body`.
FakeAnswer codeRefused(const Json& body);

} // namespace pos::test
