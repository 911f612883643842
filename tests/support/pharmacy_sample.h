// The pharmacy data the pharmacy rules' tests sell from, as the pharmacy pull stores it: six
// medicines, one of each kind the rules tell apart, eight batches of two of them, each but three
// left out of a choice for a reason of its own, and a fresh denylist that recalls one batch and
// lists another as expired. The till's trusted time is serverNow.
#pragma once

#include "pos_core/json.h"

#include <cstdint>
#include <string>

namespace pos::app {
class SqliteConnection;
}

namespace pos::test::pharmacy_sample {

inline constexpr std::int64_t serverNow = 1'773'144'000'000; // 2026-03-10T12:00:00Z

// An id of the pharmacy pull's form (a ULID) ending in `tail`, written as given.
std::string uid(const std::string& tail);

// One batch as the pull sends it.
Json lot(const std::string& id, const std::string& variant, const std::string& number,
         const std::string& expires, const std::string& available);

// The medicines of location "loc-1": PARA (otc), AMOX (pom, by batch), MORPH (cd, not at the
// counter), INSUL (pom, not offline), RARE (a class the till may not sell offline), CLAV (pom, by
// batch, its one batch expiring today). AMOX's batches: LOTA "B2" and LOTB "A9" (both 2026-06-01),
// LOTC expiring today, LOTD recalled, LOTE listed expired, LOTF with none left, LOTG "Z9" expiring
// tomorrow.
Json catalogData();
// Fetched at serverNow, valid until 12:25, 30 minutes at most; "otc", "pom" and "cd" sold offline.
Json denylistData();

// The location, the pharmacy switched on and the two lists above fetched at serverNow.
void storeSample(app::SqliteConnection& connection);

} // namespace pos::test::pharmacy_sample
