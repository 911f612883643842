// The signed-in manager or owner as the server describes them.
#include "pos_app/manager/manager_user.h"

#include "pos_app/device/pulled_row.h"
#include "pos_app/manager/server_object.h"

namespace pos::app {

ManagerUser ManagerUser::fromJson(const nlohmann::ordered_json& user)
{
    return ManagerUser{pulled::text(user, "id"), pulled::text(user, "name"),
                       pulled::text(user, "email"), server_object::textList(user, "roles")};
}

core::StaffRole ManagerUser::role() const
{
    return roles.empty() ? core::StaffRole::other : core::staffRoleOf(roles.front());
}

} // namespace pos::app
