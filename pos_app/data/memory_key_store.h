#pragma once

#include "pos_app/data/database_key_store.h"

namespace pos::app {

// A key store held in memory, for tests of the code that uses one.
class MemoryKeyStore : public DatabaseKeyStore {
public:
    MemoryKeyStore() = default;
    explicit MemoryKeyStore(std::optional<std::string> value) : m_value(std::move(value)) {}

    QCoro::Task<std::optional<std::string>> read() override;
    QCoro::Task<> write(std::string value) override;
    QCoro::Task<> remove() override;

    const std::optional<std::string>& value() const { return m_value; }
    int writes() const { return m_writes; }

private:
    std::optional<std::string> m_value;
    int m_writes = 0;
};

} // namespace pos::app
