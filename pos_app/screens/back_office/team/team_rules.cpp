// Decides, from the session's role, what the team screen offers over each member and under which
// group it is listed; the server still checks every change.
#include "pos_app/screens/back_office/team/team_rules.h"

#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/business_access.h"

namespace pos::app {

// Turns a member and the session into what the team screen may offer, without keeping any state or
// calling the server. The flags from rightsOver are the input of menuEntries, so the two are
// called in that order for each row. The other functions stand alone: they sort roles into groups,
// list the roles on offer and check a new password.
MemberRights rightsOver(const TeamMember& member, const std::optional<ManagerSession>& session)
{
    MemberRights rights;
    rights.self = session && session->user.id == member.id;
    rights.mayManage = !rights.self && member.role != core::StaffRole::owner;
    rights.mayChangeAccess = rights.mayManage && businessAccess(session).owner();
    return rights;
}

// The order of insertion is the order on screen. An owner looking at a cashier with permissions
// gets all five entries; a manager gets permissions, password and remove.
std::vector<MemberEntry> menuEntries(const TeamMember& member, const MemberRights& rights)
{
    if (!rights.mayManage)
        return {};
    std::vector<MemberEntry> entries;
    if (rights.mayChangeAccess)
        entries.insert(entries.end(), {MemberEntry::access, MemberEntry::history});
    if (!member.permissions.empty())
        entries.push_back(MemberEntry::permissions);
    entries.insert(entries.end(), {MemberEntry::password, MemberEntry::remove});
    return entries;
}

TeamGroup groupOf(core::StaffRole role)
{
    using core::StaffRole;
    if (role == StaffRole::owner || role == StaffRole::manager)
        return TeamGroup::managers;
    return role == StaffRole::cashier ? TeamGroup::sales : TeamGroup::other;
}

std::vector<core::StaffRole> offeredRoles(const std::optional<ManagerSession>& session)
{
    using core::StaffRole;
    if (businessAccess(session).owner())
        return {StaffRole::manager, StaffRole::cashier, StaffRole::stockClerk};
    return {StaffRole::cashier, StaffRole::stockClerk};
}

std::optional<QString> passwordRefusal(const AppLocalizations& l, const QString& password)
{
    constexpr qsizetype shortest = 10;
    // Blanks are tested first because ten spaces would pass the length test. The length then
    // counts the text untrimmed, so two spaces and eight letters are accepted.
    if (password.trimmed().isEmpty())
        return l.fieldRequired();
    if (password.size() < shortest)
        return l.passwordTooShort();
    return std::nullopt;
}

} // namespace pos::app
