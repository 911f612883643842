// Staff approval for screens.
#include "pos_app/state/staff_approval.h"

#include "pos_app/pos/permission.h"
#include "pos_app/state/pos_services.h"

namespace pos::app {

// Covers the two steps of a second person's approval: testing a member's stored permission list,
// and checking the PIN for the wanted permission. The first is a plain test that turns a parse
// failure into a refusal; the second leaves the decision to StaffAuth, whose failures reach the
// caller.
bool holdsPermission(const StaffMember& member, const std::string& permission)
{
    try {
        return permission::permissionSet(member.permissions()).contains(permission);
    } catch (const std::exception&) {
        return false;
    }
}

QCoro::Task<StaffSession> approveStaff(PosServices& services, StaffMember approver, std::string pin,
                                       const ApiClient* client, std::string permission)
{
    StaffAuth auth(services.database(), services.clock(), services.clocks().wall);
    co_return co_await auth.approve(std::move(approver), std::move(pin), client,
                                    std::move(permission));
}

} // namespace pos::app
