// Approver PIN check.
#include "pos_app/screens/till/approver_check.h"

#include "pos_app/state/pos_services.h"

namespace pos::app {

// The check is awaited here rather than handed on as a task, because auth lives in this
// coroutine's frame and must outlast it. The services and client must too.
QCoro::Task<StaffSession> checkApprover(PosServices& services, StaffMember approver,
                                        std::string pin, const ApiClient* client,
                                        std::string permission)
{
    StaffAuth auth(services.database(), services.clock(), services.clocks().wall);
    co_return co_await auth.approve(std::move(approver), std::move(pin), client,
                                    std::move(permission));
}

} // namespace pos::app
