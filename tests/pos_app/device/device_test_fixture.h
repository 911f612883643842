// A device service on a real database file, talking to the fake business server on loopback.
#pragma once

#include "pos_app/data/memory_key_store.h"
#include "pos_app/device/device_service.h"
#include "pos_app/pos/trusted_clock.h"
#include "tests/pos_app/pos/pos_test_fixture.h"
#include "tests/support/fake_business_server.h"

#include <QNetworkAccessManager>

#include <string>
#include <vector>

namespace pos::test {

using app::testing::await;

class DeviceTest : public app::testing::PosDatabaseTest {
protected:
    // Paired with the fake server under its device token; no activation yet.
    void pair()
    {
        await(device.adopt(business().device, server.address(), business().deviceToken));
    }
    // Paired, activated and bootstrapped.
    void setUpTill()
    {
        pair();
        await(device.activate());
        await(device.bootstrap());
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
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    FakeBusinessServer server;
    QNetworkAccessManager http;
    app::MemoryKeyStore tokens;
    app::testing::FakeClocks clocks;
    app::TrustedClock clock{db(), clocks.wall(), clocks.stopwatch()};
    std::vector<std::string> logLines;
    app::DeviceService device{db(), tokens, http, clock,
                              [this](std::string_view line) { logLines.emplace_back(line); }};
};

} // namespace pos::test
