// A seeded till with its trusted clock, pharmacy guard and records writer, for the tests of
// every write.
#pragma once

#include "pos_app/data/query.h"
#include "pos_app/pos/pharmacy_guard.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/rule_violation.h"
#include "tests/support/database_fixture.h"
#include "tests/support/fake_clocks.h"
#include "tests/support/seed_pull.h"
#include "tests/support/seeded_till.h"

#include <string>

namespace pos::test {

using test::awaitTask;

class SeededTillTest : public test::DatabaseTest {
protected:
    SeededTillTest()
    {
        // The device's own clock is an hour behind the server's.
        clocks.wallMs = till::serverMs - 3'600'000;
        write([this](app::Transaction& tx) {
            seedTill(tx);
            clock.anchor(tx, till::serverMs);
            openSeededShift(tx, till::serverMs / 1000 - 3600);
        });
    }

    // The seeded shift as the till's open-shift provider hands it over.
    app::Shift shift()
    {
        return read([this](app::SqliteConnection& c) {
            return app::select(c, db().shifts())
                .where(db().shifts().id() == till::shiftId)
                .getSingle();
        });
    }

    std::int64_t number(const char* sql)
    {
        return read([sql](app::SqliteConnection& c) { return c.firstInt64(sql); });
    }
    std::optional<std::string> text(const char* sql)
    {
        return read([sql](app::SqliteConnection& c) { return c.firstText(sql); });
    }
    std::int64_t nextReceiptValue()
    {
        return number("SELECT next_value FROM number_blocks WHERE series = 'receipt'");
    }

    std::vector<app::OutboxData> outbox()
    {
        return read([this](app::SqliteConnection& c) {
            return app::select(c, db().outbox()).orderBy(db().outbox().seq()).get();
        });
    }

    // The rule code the task is refused with; "" when it succeeds.
    template <class T>
    static std::string refusal(QCoro::Task<T>&& task)
    {
        try {
            awaitTask(std::move(task));
            return "";
        } catch (const core::RuleViolation& violation) {
            return violation.code();
        }
    }

    test::FakeClocks clocks;
    app::TrustedClock clock{db(), clocks.wall(), clocks.stopwatch()};
    app::PharmacyGuard guard{db(), clock};
    app::PosRecords records{db(), clock, guard};
};

} // namespace pos::test
