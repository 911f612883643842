// The operating system's store for the till's secrets, behind one small interface.
#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace pos::app {

// One secret's entry in the secure store. Each secret the till keeps has its own entry.
struct SecretName {
    std::string key;
};

// The secrets the till keeps: the key that opens the local database, and the bearer token the
// server gave this device.
inline const SecretName databaseKeySecret{"vantaro.database_key"};
inline const SecretName deviceTokenSecret{"vantaro.device_token"};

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

// One secret's entry of a store, for a service that keeps that one secret. The store must
// outlive it.
class SecretEntry {
public:
    SecretEntry(SecureStore& store, SecretName name) : m_store(&store), m_name(std::move(name)) {}

    QCoro::Task<std::optional<std::string>> read() { return m_store->read(m_name); }
    QCoro::Task<> write(std::string value) { return m_store->write(m_name, std::move(value)); }
    QCoro::Task<> remove() { return m_store->remove(m_name); }

    const SecretName& name() const { return m_name; }

private:
    SecureStore* m_store;
    SecretName m_name;
};

} // namespace pos::app
