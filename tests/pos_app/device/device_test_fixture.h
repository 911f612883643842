// A device service on a real database file, talking to the fake business server on loopback.
#pragma once

#include "pos_app/device/device_service.h"
#include "pos_app/pos/trusted_clock.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/memory_secure_store.h"
#include "tests/support/seed_pull.h"

#include <QNetworkAccessManager>

#include <string>
#include <vector>

namespace pos::test {

using test::awaitTask;

// Gives a test a DeviceService wired to the test database, an in-memory secret store, fake clocks
// and a loopback server, and gathers the lines the service logs. The members are built in
// declaration order and destroyed in reverse, so the service goes before the log vector, clock,
// token entry and network manager that it was handed. setUpTill() pairs, activates and bootstraps
// in that order, while tests of an earlier state stop after pair(). The SQL helpers query the same
// database that the service writes.
class DeviceTest : public test::DatabaseTest {
protected:
    // Paired with the fake server under its device token; no activation yet.
    void pair()
    {
        awaitTask(device.adopt(business().device, server.address(), business().deviceToken));
    }
    // Paired, activated and bootstrapped.
    void setUpTill()
    {
        pair();
        awaitTask(device.activate());
        awaitTask(device.bootstrap());
    }

    FakeBusiness& business() { return server.business(); }

    std::int64_t number(const std::string& sql)
    {
        return read([sql](app::SqliteConnection& c) { return c.firstInt64(sql); });
    }
    std::optional<std::string> text(const std::string& sql)
    {
        return read([sql](app::SqliteConnection& c) { return c.firstText(sql); });
    }
    void exec(const std::string& sql)
    {
        write([sql](app::SqliteConnection& c) { c.exec(sql); });
    }
    bool logged(const std::string& part) const
    {
        // The text must lie within a single line, and the lines gather over the whole test, so a
        // message from an earlier pull still counts.
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    FakeBusinessServer server;
    QNetworkAccessManager http;
    MemorySecureStore secrets;
    app::SecretEntry tokens{secrets, app::deviceTokenSecret};
    test::FakeClocks clocks;
    app::TrustedClock clock{db(), clocks.wall(), clocks.stopwatch()};
    std::vector<std::string> logLines;
    app::DeviceService device{db(), tokens, http, clock,
                              [this](std::string_view line) { logLines.emplace_back(line); }};
};

} // namespace pos::test
