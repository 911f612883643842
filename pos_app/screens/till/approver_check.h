// The PIN check of an approver, through the services' staff sign-in.
#pragma once

#include "pos_app/pos/staff_auth.h"

#include <qcoro/qcorotask.h>

#include <string>

namespace pos::app {

class ApiClient;
class PosServices;
class StaffMember;

QCoro::Task<StaffSession> checkApprover(PosServices& services, StaffMember approver,
                                        std::string pin, const ApiClient* client,
                                        std::string permission);

} // namespace pos::app
