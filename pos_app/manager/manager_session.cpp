// Who is signed in to the back office, and how a manager sign-in can fail.
#include "pos_app/manager/manager_session.h"

namespace pos::app {

const WrongCredentials& WrongCredentials::instance()
{
    static const WrongCredentials only;
    return only;
}

} // namespace pos::app
