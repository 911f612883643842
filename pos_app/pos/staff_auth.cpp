#include "pos_app/pos/staff_auth.h"

#include <array>

namespace pos::app {

std::string_view failureName(StaffSignInFailure failure)
{
    static constexpr std::array<std::string_view, 3> names{"wrongPin", "locked",
                                                           "needsOnlineSignIn"};
    return names.at(static_cast<std::size_t>(failure));
}

StaffSignInException::StaffSignInException(StaffSignInFailure failure)
    : m_failure(failure), m_text("StaffSignInException(" + std::string(failureName(failure)) + ")")
{
}

} // namespace pos::app
