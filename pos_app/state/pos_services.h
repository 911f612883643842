// The composition root of the till: the one database, the one HTTP client of the device's
// server calls, the trusted clock, the device-token store and the long-lived services on them.
#pragma once

#include "pos_app/api/api_client.h"
#include "pos_app/api/closable_network_access.h"
#include "pos_app/data/database.h"
#include "pos_app/device/device_service.h"
#include "pos_app/device/device_token_store.h"
#include "pos_app/platform/clocks.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_app/state/providers.h"
#include "pos_app/sync/sync_pusher.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace pos::app {

class AppLog;

// The device's own clocks, shared by every service.
struct DeviceClocks {
    WallClock wall = systemWallClock();
    MonotonicClock monotonic = systemMonotonicClock();
};

class PosServices {
public:
    using Clocks = DeviceClocks;

    // Composes the services; no I/O. The members below are built in declaration order, each
    // exactly once, and every service shares the one database and the one clock.
    PosServices(std::unique_ptr<AppDatabase> database, std::unique_ptr<ClosableNetworkAccess> http,
                std::shared_ptr<SecureStore> secrets, Clocks clocks = {},
                std::function<void(std::string_view)> log = {});
    PosServices(const PosServices&) = delete;
    PosServices& operator=(const PosServices&) = delete;
    ~PosServices();

    // Opens the app log, the keyed database with its key in the OS secure store (logging
    // "database: not opened: …" once when it cannot), applies the stored currency to money
    // formatting and makes the HTTP client; the device token is kept in the same secure store.
    static QCoro::Task<std::shared_ptr<PosServices>> open();

    AppDatabase& database() { return *m_database; }
    DeviceTokenStore& tokens() { return m_tokens; }
    QNetworkAccessManager& http() { return *m_http; }
    const Clocks& clocks() const { return m_clocks; }
    TrustedClock& clock() { return m_clock; }
    DeviceService& device() { return m_device; }
    StoreDocuments& documents() { return m_documents; }
    PharmacyGuard& pharmacy() { return m_pharmacy; }
    PosRecords& records() { return m_records; }
    StaffAuth& staffAuth() { return m_staffAuth; }
    SyncPusher& pusher() { return m_pusher; }
    // Writes one line to the app log (nothing when the services were made without one).
    void log(std::string_view line) const;

    // A client of the device's server with the device token read now, or none while the till
    // is not paired (no server address or no token). Both are always read.
    QCoro::Task<std::optional<ApiClient>> client();
    // Shuts the HTTP client (work still running sees its requests cancelled), then closes the
    // database; the services are unusable afterwards but stay whole until destroyed.
    QCoro::Task<> close();

private:
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<ClosableNetworkAccess> m_http;
    std::shared_ptr<SecureStore> m_secrets;
    DeviceTokenStore m_tokens{*m_secrets, deviceTokenSecret};
    Clocks m_clocks;
    std::function<void(std::string_view)> m_log;
    // The services, in the order they must be built: each may use the ones above it.
    TrustedClock m_clock;
    DeviceService m_device;
    StoreDocuments m_documents;
    PharmacyGuard m_pharmacy;
    PosRecords m_records;
    StaffAuth m_staffAuth;
    SyncPusher m_pusher;
};

// Invalidating it waits for the old database to close before the new services open, so two
// connections never hold one file.
extern const FutureProvider<std::shared_ptr<PosServices>> posServicesProvider;

} // namespace pos::app
