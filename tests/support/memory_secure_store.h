// A secure store held in memory, for unit tests of the code that uses one.
#pragma once

#include "pos_app/platform/secure_store.h"

#include <map>
#include <optional>
#include <string>

namespace pos::test {

class MemorySecureStore : public app::SecureStore {
public:
    MemorySecureStore() = default;
    // A store that already holds one secret.
    MemorySecureStore(app::SecretName name, std::string value);

    QCoro::Task<std::optional<std::string>> read(app::SecretName name) override;
    QCoro::Task<> write(app::SecretName name, std::string value) override;
    QCoro::Task<> remove(app::SecretName name) override;

    std::optional<std::string> value(const app::SecretName& name) const;
    // How many writes the store has had, of any entry.
    int writes() const { return m_writes; }

private:
    std::map<std::string, std::string> m_entries;
    int m_writes = 0;
};

} // namespace pos::test
