// A secure store held in memory.
#include "tests/support/memory_secure_store.h"

namespace pos::test {

MemorySecureStore::MemorySecureStore(app::SecretName name, std::string value)
{
    m_entries.emplace(name.key, std::move(value));
}

QCoro::Task<std::optional<std::string>> MemorySecureStore::read(app::SecretName name)
{
    co_return value(name);
}

QCoro::Task<> MemorySecureStore::write(app::SecretName name, std::string value)
{
    m_entries.insert_or_assign(std::string(name.key), std::move(value));
    ++m_writes;
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(app::SecretName name)
{
    if (const auto found = m_entries.find(name.key); found != m_entries.end())
        m_entries.erase(found);
    co_return;
}

std::optional<std::string> MemorySecureStore::value(app::SecretName name) const
{
    const auto found = m_entries.find(name.key);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second;
}

} // namespace pos::test
