#include "pos_app/data/memory_key_store.h"

namespace pos::app {

QCoro::Task<std::optional<std::string>> MemoryKeyStore::read()
{
    co_return m_value;
}

QCoro::Task<> MemoryKeyStore::write(std::string value)
{
    m_value = std::move(value);
    ++m_writes;
    co_return;
}

QCoro::Task<> MemoryKeyStore::remove()
{
    m_value.reset();
    co_return;
}

} // namespace pos::app
