// Reading the pulled denylist all or nothing, and its freshness from the trusted time of fetching.
#include "pos_app/pos/denylist.h"

#include "pos_app/pos/pharmacy_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace pos::app {

namespace {

using namespace std::chrono_literals;
using pharmacy_text::member;

// The set of the list's texts when every element passes the test.
std::optional<std::set<std::string>> strings(const Json& value,
                                             const std::function<bool(const Json&)>& test)
{
    if (!value.is_array())
        return std::nullopt;
    std::set<std::string> texts;
    // One bad element rejects the whole list instead of being skipped, so a partly readable list
    // never passes for a complete one. An empty array is accepted and gives an empty set, and
    // repeated texts collapse into one.
    for (const Json& element : value) {
        if (!element.is_string() || !test(element))
            return std::nullopt;
        texts.insert(element.get<std::string>());
    }
    return texts;
}

// Ids that differ only in case become one entry. A lookup in the result has to lower its own id
// first, or it misses.
std::set<std::string> lowerCased(const std::set<std::string>& ids)
{
    std::set<std::string> lower;
    for (const auto& id : ids)
        lower.insert(pharmacy_text::lowerCase(id));
    return lower;
}

} // namespace

std::optional<Denylist> Denylist::parse(const Json& data, DateTime fetchedAt)
{
    if (!data.is_object())
        return std::nullopt;
    const auto generatedAt = pharmacy_text::zonedTime(member(data, "generated_at"));
    const auto validUntil = pharmacy_text::zonedTime(member(data, "valid_until"));
    const Json& maxAge = member(data, "max_age_minutes");
    const auto classes = strings(member(data, "offline_classes"), [](const Json& c) {
        return pharmacy_text::isTextOfLength(c, 1, 30);
    });
    const auto recalled = strings(member(data, "recalled_lot_ids"), pharmacy_text::isId);
    const auto expired = strings(member(data, "expired_lot_ids"), pharmacy_text::isId);
    if (!generatedAt || !validUntil || !maxAge.is_number_integer() || !classes || !recalled ||
        !expired)
        return std::nullopt;
    // is_number_integer() also accepts unsigned values. One above the signed range is refused
    // here, before the conversion below could turn it negative.
    if (maxAge.is_number_unsigned() && maxAge.get<std::uint64_t>() > INT64_MAX)
        return std::nullopt;
    const std::int64_t maxAgeMinutes = maxAge.get<std::int64_t>();
    if (maxAgeMinutes <= 0)
        return std::nullopt;
    // Compared in milliseconds without multiplying the server's number, which may be huge.
    const auto span = *validUntil - *generatedAt;
    // Whole minutes are compared first and the remainder only on a tie. With a maximum of 15, a
    // span of 900,000 ms passes (15, remainder 0), while 900,001 ms fails on its remainder and
    // 960,000 ms fails as 16.
    if (span <= 0ms || span / 60'000ms > maxAgeMinutes ||
        (span / 60'000ms == maxAgeMinutes && span % 60'000ms != 0ms))
        return std::nullopt;
    // The span was checked against the server's own maximum, and the cap applies only to what is
    // kept: a maximum of 60 with a 60-minute validity parses, but is stored as 15.
    return Denylist{*validUntil,
                    std::min(maxAgeMinutes, maxAgeCap),
                    fetchedAt,
                    *classes,
                    lowerCased(*recalled),
                    lowerCased(*expired)};
}

std::optional<Denylist> Denylist::fromStored(const Json& stored)
{
    if (!stored.is_object())
        return std::nullopt;
    const auto fetchedAt = pharmacy_text::zonedTime(member(stored, "fetched_at"));
    if (!fetchedAt)
        return std::nullopt;
    // The stored fetch time is passed on, so loading the list again does not make it any younger.
    return parse(member(stored, "data"), *fetchedAt);
}

bool Denylist::freshAt(DateTime now) const
{
    // A fetch time up to and including 60 seconds ahead of now is tolerated. The negative age it
    // gives then passes the next test.
    if (fetchedAt - now > 60s)
        return false;
    if (now - fetchedAt > std::chrono::minutes(maxAgeMinutes))
        return false;
    return now <= validUntil;
}

} // namespace pos::app
