// Reading the back office's team, device, report and user records from server objects.
#include "pos_app/manager/manager_user.h"
#include "pos_app/manager/team_records.h"
#include "pos_app/manager/till_device.h"
#include "pos_app/manager/today_report.h"
#include "pos_core/errors.h"
#include "pos_core/json.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <nlohmann/json.hpp>

namespace pos::test {
namespace {

// Feeds hand-built server objects to the fromJson readers of the back office records and checks
// which oddities are tolerated and which are refused. Absent, null or loosely typed optional keys
// fall back to defaults, while a missing required key or a wrong type must throw. The report cases
// share one valid sample built by report(), which embeds totals(), and each refusal case damages a
// fresh copy of it. No server or database is involved.
TEST(ManagerRecords, LenientKeysTakeTheirDefaults)
{
    // Email, role and location_ids are left out on purpose, the time is not a date, and the
    // permission list mixes text with the number 5, which must come back as the text "5".
    const auto member = app::TeamMember::fromJson({{"id", "1"},
                                                   {"name", "Ann"},
                                                   {"status", "active"},
                                                   {"last_active_at", "yesterday"},
                                                   {"permissions", {"sell", 5}}});
    EXPECT_EQ(member.email, "");
    EXPECT_EQ(member.role, core::StaffRole::other);
    EXPECT_FALSE(member.suspended);
    EXPECT_FALSE(member.lastActiveAt);
    EXPECT_EQ(member.permissions, (std::vector<std::string>{"sell", "5"}));

    const auto suspended = app::TeamMember::fromJson({{"id", "2"},
                                                      {"name", "Bo"},
                                                      {"status", "suspended"},
                                                      {"suspension_reason", "late"},
                                                      {"last_active_at", "2026-12-01T10:00:00Z"},
                                                      {"location_ids", Json::array()}});
    EXPECT_TRUE(suspended.suspended);
    EXPECT_EQ(suspended.suspensionReason, "late");
    ASSERT_TRUE(suspended.lastActiveAt);
    // The trailing Z makes this a UTC instant, so the expected value is built in UTC and the check
    // does not depend on the time zone of the machine.
    EXPECT_EQ(*suspended.lastActiveAt,
              QDateTime(QDate(2026, 12, 1), QTime(10, 0), QTimeZone::utc()));

    const auto device =
        app::TillDevice::fromJson({{"id", "d"}, {"name", "Till"}, {"location", nullptr}});
    EXPECT_EQ(device.status, app::DeviceStatus::active);
    EXPECT_EQ(device.locationName, "");

    // Even an empty object reads as an event: the absent action becomes the text "null", while the
    // absent actor stays empty.
    const auto event = app::AccessEvent::fromJson(Json::object());
    EXPECT_EQ(event.action, "null");
    EXPECT_FALSE(event.actor);

    const auto user = app::ManagerUser::fromJson(
        {{"id", "u"}, {"name", "Ann"}, {"email", "a@b"}, {"roles", nullptr}});
    EXPECT_TRUE(user.roles.empty());
}

// average_sale is null here so that the valid sample also covers a day without an average.
Json totals()
{
    return {{"sales", 2}, {"returns", 100},          {"returns_count", 1},
            {"net", 900}, {"average_sale", nullptr}, {"total", 1000}};
}

// The quantity is text because it is read as a decimal, whereas money such as revenue is a plain
// integer.
Json report()
{
    return {{"date", "2026-12-17"},
            {"today", totals()},
            {"yesterday", totals()},
            {"best_sellers", {{{"name", "Tea"}, {"quantity", "1.5"}, {"revenue", 300}}}},
            {"locations", {{{"location", "Main"}, {"sales", 2}, {"total", 1000}}}}};
}

TEST(ManagerRecords, TodayReportReadsEveryFigure)
{
    const auto today = app::TodayReport::fromJson(report());
    EXPECT_FALSE(today.today.averageSale);
    EXPECT_EQ(today.today.net, 900);
    EXPECT_EQ(today.bestSellers.at(0).quantity.toString(), "1.5");
    EXPECT_EQ(today.locations.at(0).name, "Main");
}

TEST(ManagerRecords, MalformedObjectsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void()> read;
    };
    // Works on a fresh copy of the valid report, so that a case differs from a readable one in a
    // single key.
    const auto reportWith = [](const char* key, Json value) {
        Json r = report();
        r[key] = std::move(value);
        return r;
    };
    const auto reportWithout = [](const char* key) {
        Json r = report();
        r.erase(key);
        return r;
    };
    Json fractional = reportWith("today", totals());
    fractional["today"]["net"] = 9.5;
    Json huge = reportWith("today", totals());
    // This is 2 to the power 64, one more than the largest unsigned 64-bit value, so the parser
    // can only hold it as a floating-point number and the integer read must refuse it.
    huge["today"]["sales"] = Json::parse("18446744073709551616");
    const std::vector<Case> cases{
        {"member without name",
         [] {
             app::TeamMember::fromJson({{"id", "1"}});
         }},
        {"member id a number",
         [] {
             app::TeamMember::fromJson({{"id", 1}, {"name", "A"}});
         }},
        {"member location_ids not a list",
         [] {
             app::TeamMember::fromJson({{"id", "1"}, {"name", "A"}, {"location_ids", "x"}});
         }},
        {"device location not an object",
         [] {
             app::TillDevice::fromJson({{"id", "d"}, {"name", "T"}, {"location", "Main"}});
         }},
        {"device last seen a number",
         [] {
             app::TillDevice::fromJson({{"id", "d"}, {"name", "T"}, {"last_seen_at", 5}});
         }},
        {"user without email",
         [] {
             app::ManagerUser::fromJson({{"id", "u"}, {"name", "A"}});
         }},
        {"report without today", [&] { app::TodayReport::fromJson(reportWithout("today")); }},
        {"report without date", [&] { app::TodayReport::fromJson(reportWithout("date")); }},
        {"fractional money", [&] { app::TodayReport::fromJson(fractional); }},
        {"number past 64 bits", [&] { app::TodayReport::fromJson(huge); }},
        {"best seller not an object",
         [&] { app::TodayReport::fromJson(reportWith("best_sellers", {1})); }},
    };
    // The lambdas run only here, inside EXPECT_THROW, and the trace names the case that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.read(), core::TypeError);
    }
    // A missing quantity is kept out of the table because it raises FormatError, from reading the
    // decimal, and not the TypeError expected above.
    Json noQuantity = report();
    noQuantity["best_sellers"][0].erase("quantity");
    EXPECT_THROW(app::TodayReport::fromJson(noQuantity), core::FormatError);
}

} // namespace
} // namespace pos::test
