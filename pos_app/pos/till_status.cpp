// Reading the till's restrictions from the device values and the trusted clock.
#include "pos_app/pos/till_status.h"

#include "pos_app/data/database.h"
#include "pos_app/data/device_keys.h"
#include "pos_app/data/device_values.h"
#include "pos_app/pos/stored_currency.h"
#include "pos_app/pos/trusted_clock.h"
#include "pos_core/errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace pos::app {

namespace {

// A hundred thousand years: enough for any real limit, far from overflowing milliseconds.
constexpr std::int64_t maxLimitHours = 876'000'000;

// Takes the text only if all of it is one number: "+72" gives 72, since from_chars itself refuses
// a plus sign, while "72h", " 72", "+" and a number beyond 64 bits give none.
std::optional<std::int64_t> wholeNumber(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || begin == end)
        return std::nullopt;
    return value;
}

std::chrono::milliseconds limitOf(const std::optional<std::string>& stored)
{
    const auto hours = stored ? wholeNumber(*stored) : std::nullopt;
    if (!hours)
        return TillStatus::defaultLimit;
    // The clamp must come before the conversion to milliseconds, which multiplies by 3,600,000 and
    // could overflow on a huge stored number. A limit of zero or below makes overLimit true once
    // an offline time is known.
    return std::chrono::hours(std::clamp(*hours, -maxLimitHours, maxLimitHours));
}

std::optional<std::string> blockedCodeOf(const std::optional<Json>& blocked)
{
    if (!blocked || !blocked->is_object())
        return std::nullopt;
    const auto code = blocked->find("code");
    if (code == blocked->end() || code->is_null())
        return std::nullopt;
    // Returning none here would make a stored block look like no block, so the whole read fails
    // instead.
    if (!code->is_string())
        throw core::TypeError("The stored block's code is not text");
    return code->get<std::string>();
}

} // namespace

TillStatus TillStatus::stored(SqliteConnection& connection)
{
    TillStatus status;
    status.limit = limitOf(DeviceValueAccess::value(connection, DeviceKeys::offlineLimitHours));
    status.clockSuspect = DeviceValueAccess::value(connection, DeviceKeys::clockSuspect);
    status.blockedCode =
        blockedCodeOf(DeviceValueAccess::jsonValue(connection, DeviceKeys::blocked));
    // A broken currency only fills this field, whereas a block whose code is not text throws above
    // and yields no status.
    status.currencyFault = StoredCurrency::read(connection).fault;
    return status;
}

QCoro::Task<TillStatus> TillStatus::of(AppDatabase& database, TrustedClock& clock)
{
    // The clock reads the database in a job of its own; stored leaves offline empty, so it is
    // filled in afterwards.
    const auto offline = co_await clock.offlineFor();
    TillStatus status = co_await database.run(&TillStatus::stored);
    status.offline = offline;
    co_return status;
}

} // namespace pos::app
