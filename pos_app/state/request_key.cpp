// Request keys are record ids: unique on this device and across devices.
#include "pos_app/state/request_key.h"

#include "pos_app/pos/ulid.h"

namespace pos::app {

std::string newRequestKey()
{
    return newUlid();
}

} // namespace pos::app
