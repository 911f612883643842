#include "pos_app/data/memory_key_store.h"

namespace pos::app {

QCoro::Task<std::optional<std::string>> MemoryKeyStore::read()
{
    // A copy: QCoro's return_value moves from any lvalue it is given, a member included.
    co_return std::optional<std::string>(m_value);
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
