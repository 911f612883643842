#pragma once

#include "pos_app/data/database.h"
#include "pos_app/pos/time_sources.h"
#include "tests/pos_app/data/test_database.h"
#include "tests/support/seed_pull.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <memory>

namespace pos::app::testing {

// A wall clock and a monotonic clock moved by hand. They are read on the database worker as
// well; the test moves them only while no job runs.
struct FakeClocks {
    std::int64_t wallMs = 1'780'000'000'000;
    std::chrono::microseconds monotonic{42'000'000};

    WallClock wall()
    {
        return [this] { return wallMs; };
    }
    MonotonicClock stopwatch()
    {
        return [this] { return monotonic; };
    }
    // Time passing normally: both clocks move together.
    void pass(std::chrono::milliseconds time)
    {
        wallMs += time.count();
        monotonic += time;
    }
};

// A real encrypted database file in a temporary folder, closed at the end of the test.
class PosDatabaseTest : public ::testing::Test {
protected:
    ~PosDatabaseTest() override
    {
        if (m_database)
            QCoro::waitFor(m_database->close());
    }

    AppDatabase& db() { return *m_database; }

    template <class F>
    auto write(F fn)
    {
        return testing::await(m_database->transaction(std::move(fn)));
    }
    template <class F>
    auto read(F fn)
    {
        return testing::await(m_database->run(std::move(fn)));
    }
    // Closes the database and opens the same file again, as a restart of the program does.
    void reopen()
    {
        QCoro::waitFor(m_database->close());
        m_database = m_folder.open();
    }

    std::optional<std::string> storedText(std::string_view key)
    {
        return read([key = std::string(key)](
                        SqliteConnection& connection) -> std::optional<std::string> {
            auto statement = connection.prepare("SELECT value FROM device_values WHERE key = ?");
            statement.bind(1, key);
            if (!statement.step())
                return std::nullopt;
            return statement.text(0);
        });
    }
    nlohmann::ordered_json storedJson(std::string_view key)
    {
        const auto text = storedText(key);
        return text ? nlohmann::ordered_json::parse(*text) : nlohmann::ordered_json();
    }

private:
    DatabaseFolder m_folder;
    std::unique_ptr<AppDatabase> m_database = m_folder.open();
};

} // namespace pos::app::testing
