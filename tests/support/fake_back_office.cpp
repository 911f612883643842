// The back-office endpoints of the fake business server over in-memory state.
#include "tests/support/fake_back_office.h"

#include "pos_core/json.h"
#include "tests/support/body_fields.h"
#include "tests/support/fake_team.h"

#include <QUrl>

#include <algorithm>
#include <utility>

namespace pos::test {

// Keeps managers, their live tokens and the team in memory and answers the back office's routes
// from them, beside helpers for reading requests and shaping answers. The constructor sets a gate
// on the server that resolves the bearer token to a manager and checks for suspension, so the
// handlers behind it can rely on a manager being there. A token maps to a position in `managers`,
// which therefore must not be reordered while tokens are live. Suspension is read from the team's
// row at each request, so a change to the team takes effect on tokens already issued.
std::string bearerOf(const RecordedRequest& request)
{
    const auto header = request.header("Authorization");
    if (!header || !header->startsWith("Bearer "))
        return {};
    // Skips the seven characters of "Bearer ".
    return header->mid(7).toStdString();
}

// Missing, not text and empty all give "", so callers cannot tell them apart. find() on a body
// that is not an object gives end(), which makes a null body read as having no fields.
std::string textOf(const Json& body, const char* key)
{
    const auto found = body.find(key);
    return found != body.end() && found->is_string() ? found->get<std::string>() : "";
}

QStringList segmentsOf(const RecordedRequest& request)
{
    QStringList segments;
    // Splits before decoding, so an encoded slash inside an id stays within its segment instead of
    // making two.
    for (const QString& segment :
         request.path.section(QStringLiteral("/api/v1/"), 1).split(QLatin1Char('/')))
        segments.append(QUrl::fromPercentEncoding(segment.toUtf8()));
    return segments;
}

std::string pathSegment(const RecordedRequest& request, int index)
{
    // QStringList::value gives an empty string for an index out of range, so no bounds check is
    // needed.
    return segmentsOf(request).value(index).toStdString();
}

FakeAnswer listPage(const Json& rows, const RecordedRequest& request, std::size_t pageSize)
{
    const auto numberOf = [&request](const char* key, std::size_t fallback) {
        const auto text = request.queryItem(QString::fromLatin1(key));
        // Text that is not a number converts to 0 and is raised to 1. This keeps the page size
        // from being zero in the division below and the page number from underflowing.
        return std::max<std::size_t>(1, text ? text->toULongLong() : fallback);
    };
    const std::size_t number = numberOf("page", 1);
    const std::size_t size = numberOf("per_page", pageSize);
    // Rounds up: 45 rows at 20 a page give (45 + 19) / 20 = 3 pages. An empty list still has one
    // page.
    const std::size_t last = std::max<std::size_t>(1, (rows.size() + size - 1) / size);
    Json items = Json::array();
    // Page 3 of those 45 rows runs from row 40 to row 44. A page past the last gives an empty list
    // under 200, not an error.
    for (std::size_t i = (number - 1) * size; i < rows.size() && i < number * size; ++i)
        items.push_back(rows[i]);
    return FakeAnswer::json(
        200, {{"data", items}, {"meta", {{"current_page", number}, {"last_page", last}}}});
}

// Points into `rows`, so it holds only until the array gains or loses a row.
Json* rowById(Json& rows, const std::string& id)
{
    for (Json& row : rows)
        if (row.value("id", "") == id)
            return &row;
    return nullptr;
}

FakeAnswer data(int status, const Json& value)
{
    return FakeAnswer::json(status, {{"data", value}});
}

FakeAnswer fieldError(const std::string& field, const std::string& message)
{
    return FieldRefused{field, message}.answer();
}

FakeAnswer nameRequired()
{
    return fieldError("name", "The name field is required.");
}

FakeAnswer codeRefused(const Json& body)
{
    return fieldError("code", body.contains("code") ? "The code is wrong." : "A code is required.");
}

namespace {

// Signing in wants no manager token, and the account routes check their own; every other
// back-office request wants one.
bool needsManagerToken(const QByteArray& method, const QString& apiPath)
{
    // Only the POST signs in; the DELETE on the same path signs out and needs the token it ends.
    if (apiPath == QLatin1String("auth/token"))
        return method != "POST";
    // "app/password" is the exception among the "app/" paths: changePassword is served here and
    // uses the manager without a null check.
    return !apiPath.startsWith(QLatin1String("app/")) || apiPath == QLatin1String("app/password");
}

} // namespace

FakeBackOffice::FakeBackOffice(FakeBusinessServer& server) : m_server(server)
{
    // The sample figures agree with each other: 4500 net over 3 sales averages 1500, and a day
    // without sales has a null average rather than 0.
    today = {{"date", "2026-12-17"},
             {"today",
              {{"sales", 3},
               {"returns", 0},
               {"returns_count", 0},
               {"net", 4500},
               {"average_sale", 1500},
               {"total", 4500}}},
             {"yesterday",
              {{"sales", 0},
               {"returns", 0},
               {"returns_count", 0},
               {"net", 0},
               {"average_sale", nullptr},
               {"total", 0}}},
             {"best_sellers", Json::array()},
             {"locations", Json::array()}};
    addRoutes(server);
    // An empty optional lets the request through to its route, so a manager in good standing ends
    // with suspension() giving nullopt.
    server.gate = [this](const QString& apiPath,
                         const RecordedRequest& request) -> std::optional<FakeAnswer> {
        if (!needsManagerToken(request.method, apiPath))
            return std::nullopt;
        const FakeManager* manager = managerOf(request);
        if (!manager)
            return unauthenticated();
        return suspension(*manager);
    };
}

FakeBackOffice::~FakeBackOffice()
{
    // The gate captures `this`, so a server that outlives this object would otherwise call into a
    // destroyed one.
    m_server.gate = nullptr;
}

FakeManager& FakeBackOffice::addManager(std::string email, std::string password)
{
    // Numbered from 1 by position: the first manager is "user-1". A team row with the same "id"
    // describes this manager to memberOf.
    const std::string id = "user-" + std::to_string(managers.size() + 1);
    managers.push_back(FakeManager{
        "corner",
        email,
        std::move(password),
        std::nullopt,
        {{"id", id}, {"name", "Manager " + id}, {"email", email}, {"roles", {"manager"}}}});
    // Valid until the next addManager, which may move the vector's contents.
    return managers.back();
}

void FakeBackOffice::addRoutes(FakeBusinessServer& server)
{
    server.on("POST", QStringLiteral("auth/token"),
              [this](const RecordedRequest& r) { return signIn(r); });
    server.on("DELETE", QStringLiteral("auth/token"),
              [this](const RecordedRequest& r) { return signOut(r); });
    server.on("PUT", QStringLiteral("app/password"),
              [this](const RecordedRequest& r) { return changePassword(r); });
    server.on("GET", QStringLiteral("staff"),
              [this](const RecordedRequest& r) { return page(team, r); });
    server.on("GET", QStringLiteral("reports/today"), [this](const RecordedRequest&) {
        // todayReport is called anew for each request, so its figures can follow what a test has
        // done since.
        return FakeAnswer::json(200, {{"data", todayReport ? todayReport() : today}});
    });
    addStaffRoutes(server, *this);
}

FakeAnswer FakeBackOffice::signIn(const RecordedRequest& request)
{
    const Json body = BodyFields(request).body();
    for (std::size_t i = 0; i < managers.size(); ++i) {
        const FakeManager& manager = managers[i];
        if (manager.business != textOf(body, "business") ||
            manager.email != textOf(body, "email") || manager.password != textOf(body, "password"))
            continue;
        // Checked before the two-factor code, so a suspended manager is told so without being
        // asked for one.
        if (auto refused = suspension(manager))
            return *refused;
        if (manager.twoFactorCode && textOf(body, "code") != *manager.twoFactorCode)
            return codeRefused(body);
        return FakeAnswer::json(200,
                                {{"data", {{"token", issueToken(i)}, {"user", manager.user}}}});
    }
    // Reached when no manager matches business, e-mail and password together; the answer does not
    // say which was wrong.
    return fieldError("email", "These credentials do not match our records.");
}

std::string FakeBackOffice::issueToken(std::size_t index)
{
    // The counter only rises, so a token ended by signOut is not issued again. A manager may hold
    // several live tokens at once.
    const std::string token = "manager-token-" + std::to_string(++m_issued);
    tokens[token] = index;
    return token;
}

FakeAnswer FakeBackOffice::signOut(const RecordedRequest& request)
{
    // Ends only the token this request carries; the manager's other tokens stay live.
    tokens.erase(bearerOf(request));
    return FakeAnswer::empty(204);
}

FakeAnswer FakeBackOffice::changePassword(const RecordedRequest& request)
{
    // Not null here, because the gate has already refused an "app/password" request without a live
    // token.
    FakeManager* manager = managerOf(request);
    const Json body = BodyFields(request).body();
    if (textOf(body, "current_password") != manager->password)
        return fieldError("current_password", "The current password is wrong.");
    if (textOf(body, "password") != textOf(body, "password_confirmation"))
        return fieldError("password", "The passwords differ.");
    manager->password = textOf(body, "password");
    // managerOf points into the vector, so subtracting its start gives the index: the third
    // manager gives 2. The manager's tokens stay live after the change.
    if (onPasswordChanged)
        onPasswordChanged(static_cast<std::size_t>(manager - managers.data()));
    return FakeAnswer::json(200, {{"data", Json::object()}});
}

FakeManager* FakeBackOffice::managerOf(const RecordedRequest& request)
{
    // A request without a bearer token looks up "", which issueToken never stores, and so gives
    // null.
    const auto found = tokens.find(bearerOf(request));
    return found == tokens.end() ? nullptr : &managers[found->second];
}

const FakeManager* FakeBackOffice::managerOf(const RecordedRequest& request) const
{
    // The cast only reuses the lookup above, which changes nothing.
    return const_cast<FakeBackOffice*>(this)->managerOf(request);
}

bool FakeBackOffice::signedIn(const RecordedRequest& request) const
{
    return managerOf(request) != nullptr;
}

// Gives a copy, so changing it does not change the team. Managers are not added to the team by
// addManager; one without a row counts as active.
Json FakeBackOffice::memberOf(const FakeManager& manager) const
{
    const std::string id = textOf(manager.user, "id");
    for (const Json& member : team)
        if (textOf(member, "id") == id)
            return member;
    const Json roles = manager.user.value("roles", Json::array());
    return {{"id", id}, {"role", roles.empty() ? Json("") : roles[0]}, {"status", "active"}};
}

std::optional<FakeAnswer> FakeBackOffice::suspension(const FakeManager& manager) const
{
    if (textOf(memberOf(manager), "status") == "suspended")
        return FakeAnswer::error(403, "account_suspended");
    return std::nullopt;
}

// Matches by the user's id rather than by index, reaching every token of the member whichever
// sign-in issued it.
void FakeBackOffice::signOutEverywhere(const std::string& memberId)
{
    std::erase_if(tokens, [this, &memberId](const auto& token) {
        return textOf(managers[token.second].user, "id") == memberId;
    });
}

FakeAnswer FakeBackOffice::page(const Json& rows, const RecordedRequest& request) const
{
    return listPage(rows, request, pageSize);
}

} // namespace pos::test
