// Where the device's bearer token is kept: only in the operating system's secure store.
#pragma once

#include "pos_app/platform/secure_store.h"

namespace pos::app {

// The device token's own entry of the secure store (deviceTokenSecret), beside the database
// key's: read, write and remove. Tests give it an in-memory store.
using DeviceTokenStore = SecretEntry;

} // namespace pos::app
