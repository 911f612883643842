// The back-office role of the signed-in user.
#include "pos_app/state/business_access.h"

namespace pos::app {

std::optional<std::string> businessRole(const std::optional<ManagerSession>& session)
{
    if (!session)
        return std::nullopt;
    const auto& roles = session->user.roles;
    return roles.empty() ? std::string() : roles.front();
}

BusinessAccess businessAccess(const std::optional<ManagerSession>& session)
{
    return BusinessAccess(businessRole(session).value_or(std::string()));
}

} // namespace pos::app
