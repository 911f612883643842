// Who may do what in the back office, by the signed-in user's role: one rule for the module
// catalogue, the navigation and the screens' actions. It decides what is offered only; the
// server still checks every call.
#pragma once

#include "pos_app/manager/manager_session.h"
#include "pos_core/staff_role.h"

#include <optional>
#include <string>
#include <string_view>

namespace pos::app {

class BusinessAccess {
public:
    explicit BusinessAccess(core::StaffRole role) : m_role(role) {}
    // The server's word for the role.
    explicit BusinessAccess(std::string_view role) : m_role(core::staffRoleOf(role)) {}
    bool owner() const { return m_role == core::StaffRole::owner; }
    bool manages() const { return owner() || m_role == core::StaffRole::manager; }
    bool stock() const { return manages() || m_role == core::StaffRole::stockClerk; }
    // Whether the role may open the back-office module `id` ("today", "products", ...): the one
    // table of the catalogue, the manager's home on the till and the screens. An id the table
    // does not know (a till location's) is left to whoever offers it.
    bool mayOpen(std::string_view id) const;

private:
    core::StaffRole m_role;
};

// The business role the back office follows: none without a manager session, else the user's
// first role, or "" when they have none.
std::optional<std::string> businessRole(const std::optional<ManagerSession>& session);

// The access of the signed-in back-office user; a role of "" (no session, no role) offers
// nothing.
BusinessAccess businessAccess(const std::optional<ManagerSession>& session);

} // namespace pos::app
