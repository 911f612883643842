/*
 * Checks how the pharmacy catalogue and the denylist are read from JSON, and when a denylist still
 * counts as fresh. Most tests start from one good document, spoil a single place in it and expect
 * no result at all, since a reader never returns part of a document. Good documents are read back
 * with ids in lower case and quantities as decimals. The denylist tests all work from one fixed
 * fetch time, against which validity and age are measured.
 */
#include "pos_app/pos/denylist.h"
#include "pos_app/pos/pharmacy_catalog.h"
#include "pos_app/pos/pharmacy_text.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace pos::app {
namespace {

using namespace std::chrono_literals;

// Pads the tail with zeros to an id of 26 characters. The tail must not be longer than that, or
// the subtraction would wrap round to a huge count.
std::string uid(const std::string& tail)
{
    return std::string(26 - tail.size(), '0') + tail;
}

// The medicine's id is written in upper case and its lot names the same id in lower case, so the
// lot only finds its medicine once both are brought to one case. The second medicine is not
// tracked by lot, which a spoiled case below needs.
Json catalogData()
{
    return Json{
        {"location_id", "loc-1"},
        {"medicines",
         Json::array({
             {{"variant_id", uid("AMOX")},
              {"product_class", "pom"},
              {"lot_tracked", true},
              {"counter_sellable", true},
              {"offline_sellable", true}},
             {{"variant_id", uid("para")},
              {"product_class", "otc"},
              {"lot_tracked", false},
              {"counter_sellable", true},
              {"offline_sellable", true}},
         })},
        {"lots",
         Json::array({{{"id", uid("LOTA")},
                       {"variant_id", uid("amox")},
                       {"lot_number", "B2"},
                       {"expires_on", "2026-06-01"},
                       {"available", "12.5"}}})},
    };
}

TEST(PharmacyCatalogParse, KeepsEntriesWithLowerCaseIds)
{
    const auto catalog = PharmacyCatalog::parse(catalogData(), "loc-1");
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->profiles.size(), 2u);
    ASSERT_NE(catalog->profile(uid("amox")), nullptr);
    // The lookup also ignores case, so a caller need not lower the id first.
    EXPECT_TRUE(catalog->profile(uid("Amox"))->lotTracked);
    ASSERT_EQ(catalog->lots.size(), 1u);
    // The quantity "12.5" equals 12.500, as up to three decimals are accepted.
    EXPECT_EQ(catalog->lots[0],
              (LotOption{uid("lota"), uid("amox"), "B2", core::CalendarDate(2026, 6, 1),
                         core::Decimal::parse("12.500")}));
}

// count sevens followed by tail.
std::string sevens(std::size_t count, std::string_view tail)
{
    std::string text(count, '7');
    text += tail;
    return text;
}

TEST(PharmacyCatalogParse, OneBadEntryRejectsTheWhole)
{
    // Each case changes one member of otherwise good data, so the refusal can only come from that
    // change. The last two spoil the second medicine, which shows that a bad entry counts even
    // when no lot refers to it.
    const struct {
        const char* what;
        std::function<void(Json&)> spoil;
    } cases[] = {
        {"another location", [](Json& d) { d["location_id"] = "loc-2"; }},
        {"lots not a list", [](Json& d) { d["lots"] = Json::object(); }},
        {"four decimals", [](Json& d) { d["lots"][0]["available"] = "1.2345"; }},
        {"four decimals after many digits",
         [](Json& d) { d["lots"][0]["available"] = sevens(300'000, ".1234"); }},
        {"a sign", [](Json& d) { d["lots"][0]["available"] = "-1"; }},
        {"no digit after the point", [](Json& d) { d["lots"][0]["available"] = "1."; }},
        {"a number", [](Json& d) { d["lots"][0]["available"] = 3; }},
        {"no real day", [](Json& d) { d["lots"][0]["expires_on"] = "2026-02-30"; }},
        {"a date-time", [](Json& d) { d["lots"][0]["expires_on"] = "2026-06-01T00:00:00Z"; }},
        {"lot number too long", [](Json& d) { d["lots"][0]["lot_number"] = std::string(61, 'x'); }},
        {"empty lot number", [](Json& d) { d["lots"][0]["lot_number"] = ""; }},
        {"short id", [](Json& d) { d["lots"][0]["id"] = "lot-a"; }},
        {"lot of a variant without a profile",
         [](Json& d) { d["lots"][0]["variant_id"] = uid("OTHER"); }},
        {"lot of a variant not tracked by lot",
         [](Json& d) { d["lots"][0]["variant_id"] = uid("PARA"); }},
        {"flag as text", [](Json& d) { d["medicines"][1]["lot_tracked"] = "false"; }},
        {"empty class", [](Json& d) { d["medicines"][1]["product_class"] = ""; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage out of the next.
        Json data = catalogData();
        c.spoil(data);
        EXPECT_EQ(PharmacyCatalog::parse(data, "loc-1"), std::nullopt);
    }
    // The data is good here, but without a known location there is nothing to match its
    // location_id against, so it is refused too.
    EXPECT_EQ(PharmacyCatalog::parse(catalogData(), std::nullopt), std::nullopt);

    // A long quantity is checked character by character, without exhausting the stack.
    Json data = catalogData();
    const std::string many = sevens(300'000, ".25");
    data["lots"][0]["available"] = many;
    const auto catalog = PharmacyCatalog::parse(data, "loc-1");
    ASSERT_TRUE(catalog);
    // The added zero turns .25 into .250, which is the same value. Comparing inside EXPECT_TRUE
    // also keeps a failure from printing both long numbers.
    EXPECT_TRUE(catalog->lots[0].available == core::Decimal::parse(many + "0"));
}

const DateTime fetched = DateTime(1'773'144'000'000ms); // 2026-03-10T12:00:00Z

Json denylistData()
{
    // From 11:55 to 12:25 UTC is 30 minutes, exactly the maximum age given, so the good document
    // sits right on the limit and shows that the limit itself is allowed.
    return Json{{"generated_at", "2026-03-10T11:55:00Z"},
                {"valid_until", "2026-03-10T14:25:00+02:00"}, // 12:25 UTC
                {"max_age_minutes", 30},
                {"offline_classes", {"otc", "pom"}},
                {"recalled_lot_ids", {uid("LOTD")}},
                {"expired_lot_ids", Json::array()}};
}

TEST(DenylistParse, ReadsAndCapsTheMaximumAge)
{
    const auto list = Denylist::parse(denylistData(), fetched);
    ASSERT_TRUE(list);
    // The offset is taken into account: 14:25 at +02:00 is 12:25 UTC, 25 minutes after the fetch.
    EXPECT_EQ(list->validUntil, fetched + 25min);
    // The given 30 is capped at 15. The length of validity is still measured against the given 30,
    // or this list with its 30 minutes would have been refused.
    EXPECT_EQ(list->maxAgeMinutes, 15);
    EXPECT_EQ(list->recalledLotIds, std::set<std::string>{uid("lotd")});
    EXPECT_EQ(list->offlineClasses, (std::set<std::string>{"otc", "pom"}));

    // The stored form wraps the same data together with the time it was fetched, which otherwise
    // comes in as an argument.
    const auto stored = Denylist::fromStored(
        Json{{"fetched_at", "2026-03-10T12:00:00.000Z"}, {"data", denylistData()}});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fetchedAt, fetched);
}

TEST(DenylistParse, Rejects)
{
    // With the maximum age lowered to 29, the 30 minutes of validity are one too many. A maximum
    // age of 30.5 is refused rather than cut to 30.
    const struct {
        const char* what;
        std::function<void(Json&)> spoil;
    } cases[] = {
        {"validity longer than the maximum age", [](Json& d) { d["max_age_minutes"] = 29; }},
        {"valid until before generated",
         [](Json& d) { d["valid_until"] = "2026-03-10T11:50:00Z"; }},
        {"time without a zone", [](Json& d) { d["generated_at"] = "2026-03-10T11:55:00"; }},
        {"no time at all", [](Json& d) { d["valid_until"] = "soon"; }},
        {"maximum age zero", [](Json& d) { d["max_age_minutes"] = 0; }},
        {"maximum age not whole", [](Json& d) { d["max_age_minutes"] = 30.5; }},
        {"class too long", [](Json& d) { d["offline_classes"].push_back(std::string(31, 'c')); }},
        {"id not an id", [](Json& d) { d["expired_lot_ids"].push_back("lot-9"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json data = denylistData();
        c.spoil(data);
        EXPECT_EQ(Denylist::parse(data, fetched), std::nullopt);
    }
    // The data is good, but the fetch time has no zone and so names no definite moment, and the
    // age of the list could not be worked out.
    EXPECT_EQ(
        Denylist::fromStored(Json{{"fetched_at", "2026-03-10 12:00"}, {"data", denylistData()}}),
        std::nullopt);
}

// The pharmacy readers' member refers into the object it is given: a temporary, gone by the next
// statement, must not compile.
template <class J>
constexpr bool pharmacyMemberTakes = requires(J&& value)
{
    // True only if the call compiles for the given kind of argument, so a forbidden call becomes a
    // false value that can be asserted instead of a build error.
    pharmacy_text::member(std::forward<J>(value), "k");
};
static_assert(pharmacyMemberTakes<const Json&>);
// Both forms are passed on as a temporary. Allowing either would let a caller keep a reference
// into an object that no longer exists.
static_assert(!pharmacyMemberTakes<Json> && !pharmacyMemberTakes<Json&&>);

TEST(DenylistParse, RefusesEveryStoredFormButAnObjectOfATimeAndData)
{
    // The numeric time is the same moment as the text 2026-03-10T12:00:00.000Z, yet only the text
    // form is read. Data stored as a string of JSON is likewise refused rather than parsed again.
    const struct {
        const char* what;
        Json stored;
    } cases[] = {
        {"a list", Json::array({"2026-03-10T12:00:00.000Z", denylistData()})},
        {"null", Json()},
        {"the data alone", denylistData()},
        {"no data", Json{{"fetched_at", "2026-03-10T12:00:00.000Z"}}},
        {"data that is a list",
         Json{{"fetched_at", "2026-03-10T12:00:00.000Z"}, {"data", Json::array({denylistData()})}}},
        {"data that is text",
         Json{{"fetched_at", "2026-03-10T12:00:00.000Z"}, {"data", denylistData().dump()}}},
        {"a time that is a number", Json{{"fetched_at", 1773144000000}, {"data", denylistData()}}},
        {"a time that is null", Json{{"fetched_at", nullptr}, {"data", denylistData()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Denylist::fromStored(c.stored), std::nullopt);
    }
}

TEST(DenylistFreshness, AtMost15MinutesAfterTheFetch)
{
    // Validity ends at 12:25, later than every time tried in the table, so there only the age
    // since the fetch decides.
    Json data = denylistData();
    data["valid_until"] = "2026-03-10T12:25:00Z";
    // A positive value is the age of the list, and a negative one means the clock reads earlier
    // than the fetch. Exactly 15 minutes is still fresh and one millisecond more is not; a clock
    // up to 60 seconds behind is tolerated, 61 seconds is not.
    const struct {
        std::chrono::milliseconds fetchedBeforeNow;
        bool fresh;
    } cases[] = {
        {14min, true}, {15min, true}, {15min + 1ms, false}, {16min, false},
        {-30s, true},  {-60s, true},  {-61s, false},        {-2min, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fetchedBeforeNow.count());
        const auto list = Denylist::parse(data, fetched);
        EXPECT_EQ(list->freshAt(fetched + c.fetchedBeforeNow), c.fresh);
    }
    // valid until 12:25, fetched at 12:14: fresh up to and including its end of validity
    const auto late = Denylist::parse(data, fetched + 14min);
    // At 12:25 this list is only 11 minutes old, well within the 15, so it is the end of validity
    // that makes it stale one millisecond later.
    EXPECT_TRUE(late->freshAt(fetched + 25min));
    EXPECT_FALSE(late->freshAt(fetched + 25min + 1ms));
}

} // namespace
} // namespace pos::app
