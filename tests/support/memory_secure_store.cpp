// A secure store held in memory.
#include "tests/support/memory_secure_store.h"

namespace pos::test {

MemorySecureStore::MemorySecureStore(app::SecretName name, std::string value)
{
    m_entries.emplace(std::move(name.key), std::move(value));
}

QCoro::Task<std::optional<std::string>> MemorySecureStore::read(app::SecretName name)
{
    co_return value(name);
}

QCoro::Task<> MemorySecureStore::write(app::SecretName name, std::string value)
{
    // Replaces a value already held under the key, where emplace would keep the old one. Each call
    // counts, even with an unchanged value; the constructor's entry does not.
    m_entries.insert_or_assign(std::move(name.key), std::move(value));
    ++m_writes;
    co_return;
}

QCoro::Task<> MemorySecureStore::remove(app::SecretName name)
{
    // Erasing a name that is not held does nothing, and removals leave m_writes alone.
    m_entries.erase(name.key);
    co_return;
}

std::optional<std::string> MemorySecureStore::value(const app::SecretName& name) const
{
    const auto found = m_entries.find(name.key);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second;
}

} // namespace pos::test
