// The operating system's store for the till's secrets, behind one small interface.
#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pos::app {

// One secret's entry in the secure store. Each secret the till keeps has its own entry.
struct SecretName {
    std::string_view key;
};

// The key that opens the local database.
inline constexpr SecretName databaseKeySecret{"vantaro.database_key"};

// The secure store refused or failed a request (access denied, no store running, ...).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where secrets are kept between runs. Failures throw SecureStoreError.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    // The stored text, or none when the entry does not exist.
    virtual QCoro::Task<std::optional<std::string>> read(SecretName name) = 0;
    // Stores the text, replacing any value.
    virtual QCoro::Task<> write(SecretName name, std::string value) = 0;
    // Deletes the entry; deleting an absent entry does nothing.
    virtual QCoro::Task<> remove(SecretName name) = 0;
};

} // namespace pos::app
