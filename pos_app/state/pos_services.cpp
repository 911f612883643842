// The composition root of the till.
#include "pos_app/state/pos_services.h"

#include "pos_app/data/database_file.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/data/local_database.h"
#include "pos_app/platform/app_log.h"
#include "pos_app/platform/data_folder.h"
#include "pos_app/platform/keychain_secure_store.h"
#include "pos_app/pos/stored_currency.h"
#include "pos_core/money.h"

#include <nlohmann/json.hpp>

namespace pos::app {

// m_tokens is missing from this list because its default initializer builds it from m_secrets,
// after that member and before m_clocks, so secrets must not be null. The body uses the members
// and not the parameters, which have been moved from by then. A new service belongs after
// everything it takes by reference.
PosServices::PosServices(std::unique_ptr<AppDatabase> database,
                         std::unique_ptr<ClosableNetworkAccess> http,
                         std::shared_ptr<SecureStore> secrets, Clocks clocks,
                         std::function<void(std::string_view)> log)
    : m_database(std::move(database)), m_http(std::move(http)), m_secrets(std::move(secrets)),
      m_clocks(std::move(clocks)), m_log(std::move(log)),
      m_clock(*m_database, m_clocks.wall, m_clocks.monotonic),
      m_device(*m_database, m_tokens, *m_http, m_clock, m_log), m_documents(*m_database),
      m_pharmacy(*m_database, m_clock), m_records(*m_database, m_clock, m_pharmacy),
      m_staffAuth(*m_database, m_clock, m_clocks.wall), m_pusher(*m_database, m_clocks.wall)
{
}

// Members go in reverse order, so the services are destroyed before the database and HTTP client
// they were built on.
PosServices::~PosServices() = default;

void PosServices::log(std::string_view line) const
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (m_log)
        m_log(line);
}

QCoro::Task<std::shared_ptr<PosServices>> PosServices::open()
{
    // The log is opened in this folder, so it must exist first; an existing folder is no error.
    std::filesystem::create_directories(localDataDirectory());
    auto log = std::make_shared<AppLog>(localDataDirectory());
    std::unique_ptr<AppDatabase> database;
    auto secrets = std::make_shared<KeychainSecureStore>();
    // Named, not a temporary in the awaited call: the compiler destroys such a temporary twice.
    std::function<void(std::string_view)> writeLine = [log](std::string_view line) {
        log->write(line);
    };
    try {
        database = co_await LocalDatabase::open(localDatabaseFile(), *secrets, writeLine);
    } catch (const DatabaseOpenException& error) {
        // The log is the only trace added here: the same exception goes on to whoever awaits
        // posServicesProvider. Other exception types pass without this line.
        log->write(std::string("database: not opened: ") + error.what());
        throw;
    }
    // A broken stored currency costs the money digits and selling (until a bootstrap stores a
    // sound one), never the start.
    const StoredCurrency currency = co_await database->run(&StoredCurrency::read);
    if (currency.fault)
        log->write("money: the stored currency is unreadable (" + *currency.fault +
                   "): money keeps the default digits and selling waits for the next bootstrap");
    // Applied after a fault too, and before any caller gets the services, so no screen formats
    // money ahead of it.
    core::MoneyFormat::apply(currency.value);
    co_return std::make_shared<PosServices>(
        std::move(database), std::make_unique<ClosableNetworkAccess>(), std::move(secrets),
        Clocks{}, [log](std::string_view line) { log->write(line); });
}

QCoro::Task<std::optional<ApiClient>> PosServices::client()
{
    const auto server = co_await m_device.server();
    const auto token = co_await m_tokens.read();
    if (!server || !token)
        co_return std::nullopt;
    // The token is copied into the getter, so this client keeps it even if the store changes
    // later; ask for a new client after pairing again.
    co_return ApiClient(*server, *m_http,
                        [token = QString::fromStdString(*token)] { return std::optional(token); });
}

QCoro::Task<> PosServices::close()
{
    m_http->shut();
    co_await m_database->close();
}

const FutureProvider<std::shared_ptr<PosServices>>
    posServicesProvider([](Ref ref) -> QCoro::Task<std::shared_ptr<PosServices>> {
        auto services = co_await PosServices::open();
        // Registered only once open has succeeded. The capture keeps the services alive until
        // close has finished.
        ref.onDisposeAsync([services]() -> QCoro::Task<> { co_await services->close(); });
        co_return services;
    });

} // namespace pos::app
