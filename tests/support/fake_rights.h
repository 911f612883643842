// Which back-office module's right each route of the fake business server needs, so that the
// server refuses a role what the client's module catalogue does not offer it.
#pragma once

#include "tests/support/fake_http_server.h"

#include <QString>

#include <optional>
#include <string>

namespace pos::test {

class FakeBackOffice;
class FakeBusinessServer;

// The module ("today", "products", ...) whose right the request of `method` to `apiPath` (below
// the API root) needs; none for a route every signed-in user may call (sign-in and sign-out,
// one's own password, the list of locations).
std::optional<std::string> moduleOfRoute(const QByteArray& method, const QString& apiPath);

// Whether the module catalogue guards `id`: a module it knows that not everyone may open. A
// route needing any other module is refused to everyone.
bool guardedModule(const std::string& id);

// Whether the route of `method` and `apiPath` needs no module: a till's, one's own account's,
// signing in and out, and reading the locations.
bool openToEverySignedInUser(const QByteArray& method, const QString& apiPath);

// Makes the server answer 403 "forbidden" to a signed-in user whose role may not open the
// module a route needs, after the back office's own sign-in check.
void checkRightsByRole(FakeBusinessServer& server, const FakeBackOffice& backOffice);

} // namespace pos::test
