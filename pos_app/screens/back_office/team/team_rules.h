// Who may do what to whom on the team screen, and which group each member is listed under. It
// decides what is offered only; the server still checks every change.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

// What the signed-in user may be offered on one member's row.
struct MemberRights {
    bool self = false;            // the member is the signed-in user
    bool mayManage = false;       // someone else, and not an owner
    bool mayChangeAccess = false; // and the signed-in user is an owner
};

// The owner is the one whose first role is the owner's, as the module catalogue has it; without a
// session nobody is themselves and nobody is an owner.
MemberRights rightsOver(const TeamMember& member, const std::optional<ManagerSession>& session);

// The entries of a member's menu, in the order shown; none for a member that may not be managed.
enum class MemberEntry { access, history, permissions, password, remove };
std::vector<MemberEntry> menuEntries(const TeamMember& member, const MemberRights& rights);

// Owners and managers together, cashiers, and every other role.
enum class TeamGroup { managers, sales, other };
TeamGroup groupOf(core::StaffRole role);

// The roles a new member may be given: never owner, manager only by an owner.
std::vector<core::StaffRole> offeredRoles(const std::optional<ManagerSession>& session);

class AppLocalizations;

// Why a new password cannot be sent, or none: blanks alone are none at all, and it has at least
// ten characters counted as typed.
std::optional<QString> passwordRefusal(const AppLocalizations& l, const QString& password);

} // namespace pos::app
