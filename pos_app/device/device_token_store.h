// Where the device's bearer token is kept: only in the operating system's secure store.
#pragma once

#include "pos_app/data/database_key_store.h"

namespace pos::app {

// One secret entry: read, write and remove the device token. Tests use a MemoryKeyStore.
using DeviceTokenStore = DatabaseKeyStore;

// The device token's own entry of the secure store, beside the database key's.
class SecureDeviceTokenStore : public SecureDatabaseKeyStore {
public:
    static constexpr const char* entryName = "vantaro.device_token";

    SecureDeviceTokenStore() : SecureDatabaseKeyStore(entryName) {}
};

} // namespace pos::app
