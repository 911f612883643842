// The back office's calls on the business's staff: the team, a new member, the changes of a
// member's access and a member's access history, and the manager's own password.
#pragma once

#include "pos_app/manager/result_page.h"
#include "pos_app/manager/team_records.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace pos::app {

class ManagerApi;

namespace team_api {

// Every page of the team, in the server's order.
QCoro::Task<AllPages<TeamMember>> members(ManagerApi api);
QCoro::Task<TeamMember> add(const ManagerApi& api, NewTeamMember member);
QCoro::Task<> remove(const ManagerApi& api, std::string id);
// The reason as given: the form trims it.
QCoro::Task<> suspend(const ManagerApi& api, std::string id, std::string reason);
// Sends an empty body without a reason.
QCoro::Task<> reactivate(const ManagerApi& api, std::string id, std::optional<std::string> reason);
// The password as typed, blanks included.
QCoro::Task<> setPassword(const ManagerApi& api, std::string id, std::string password);
// The signed-in manager's own password, checked against the current one.
QCoro::Task<> changeOwnPassword(const ManagerApi& api, std::string currentPassword,
                                std::string newPassword);
// Every page of the member's access changes, in the server's order.
QCoro::Task<AllPages<AccessEvent>> accessHistory(ManagerApi api, std::string id);

} // namespace team_api
} // namespace pos::app
