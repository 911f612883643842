#include "tests/support/cheap_key_derivation.h"

#include "pos_app/data/sqlite_connection.h"

#include <string>

namespace pos::test {
namespace {

constexpr std::int64_t rounds = 1000;

// The engine keeps the default for the whole process; any connection sets it.
app::SqliteConnection& settings()
{
    static app::SqliteConnection connection = app::SqliteConnection::open(":memory:");
    return connection;
}

void setRounds(std::int64_t value)
{
    settings().exec("PRAGMA cipher_default_kdf_iter = " + std::to_string(value));
}

} // namespace

CheapKeyDerivation::CheapKeyDerivation()
    : m_was(settings().firstInt64("PRAGMA cipher_default_kdf_iter"))
{
    setRounds(rounds);
}

CheapKeyDerivation::~CheapKeyDerivation()
{
    setRounds(m_was);
}

} // namespace pos::test
