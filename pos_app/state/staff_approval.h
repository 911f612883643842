// A second staff member's approval as screens ask for it: who may approve, and the PIN check
// through the staff sign-in of the services.
#pragma once

#include "pos_app/data/database.h"
#include "pos_app/pos/staff_auth.h"

#include <qcoro/qcorotask.h>

#include <string>

namespace pos::app {

class ApiClient;
class PosServices;

// Whether the member's stored permission list holds `permission`; a list the till cannot read
// grants nothing.
bool holdsPermission(const StaffMember& member, const std::string& permission);

QCoro::Task<StaffSession> approveStaff(PosServices& services, StaffMember approver, std::string pin,
                                       const ApiClient* client, std::string permission);

} // namespace pos::app
