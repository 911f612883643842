// The staff endpoints of the fake back office: adding a member, suspending and reactivating
// one with a reason that goes into their access history, a new password, and removing access,
// over the back office's in-memory team.
#pragma once

#include "tests/support/fake_business_server.h"

namespace pos::test {

class FakeBackOffice;

// Installs on `server` the staff routes over `backOffice`'s `team` and `accessHistory`, each
// wanting a live manager token. A new member's e-mail must be free (422 on "email"); a member
// the team does not hold is a 404. History entries carry "action" ("suspended" or
// "reactivated"), "created_at" (the server's time), "actor" (the manager's name) and "reason".
void addStaffRoutes(FakeBusinessServer& server, FakeBackOffice& backOffice);

} // namespace pos::test
