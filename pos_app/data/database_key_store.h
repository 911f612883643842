#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace pos::app {

// Where the database key is kept between runs.
class DatabaseKeyStore {
public:
    virtual ~DatabaseKeyStore() = default;
    // The stored text, or none when the entry does not exist.
    virtual QCoro::Task<std::optional<std::string>> read() = 0;
    // Stores the text, replacing any value.
    virtual QCoro::Task<> write(std::string value) = 0;
    // Deletes the entry; deleting an absent entry does nothing.
    virtual QCoro::Task<> remove() = 0;
};

// The secure store refused or failed a request (access denied, no store running, ...).
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One entry in the operating system's secure credential store (Secret Service on Linux,
// Credential Manager on Windows), never in a plain-text fallback. The database key and the
// device token are two entries of it.
class SecureDatabaseKeyStore : public DatabaseKeyStore {
public:
    static constexpr const char* keyName = "vantaro.database_key";
    static constexpr const char* serviceName = "Rovalen+";

    explicit SecureDatabaseKeyStore(std::string entryName = keyName)
        : m_entryName(std::move(entryName))
    {
    }

    QCoro::Task<std::optional<std::string>> read() override;
    QCoro::Task<> write(std::string value) override;
    QCoro::Task<> remove() override;

private:
    std::string m_entryName;
};

} // namespace pos::app
