// The secure store of the operating system, reached through QtKeychain.
#pragma once

#include "pos_app/platform/secure_store.h"

namespace pos::app {

// Secrets in the operating system's credential store (Secret Service on Linux, Credential
// Manager on Windows) under the service "Rovalen+", never in a plain-text fallback.
class KeychainSecureStore : public SecureStore {
public:
    static constexpr const char* serviceName = "Rovalen+";

    QCoro::Task<std::optional<std::string>> read(SecretName name) override;
    QCoro::Task<> write(SecretName name, std::string value) override;
    QCoro::Task<> remove(SecretName name) override;
};

} // namespace pos::app
