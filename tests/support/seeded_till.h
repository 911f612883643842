// The till that records tests, their killed children and the benchmarks start from: a register
// with staff, a receipt block, a small catalogue with stock and medicine batches, and a shift.
#pragma once

#include "pos_core/cart.h"
#include "tests/support/seed_pull.h"

#include <cstdint>
#include <string>

namespace pos::test::till {

inline constexpr std::int64_t serverMs = 1'773'144'000'000; // 2026-03-10T12:00:00Z
inline constexpr const char* activationId = "act-1";
inline constexpr std::int64_t epoch = 3;
inline constexpr const char* devicePrefix = "T1";   // overflow numbers
inline constexpr const char* receiptPrefix = "R1-"; // the receipt block
inline constexpr const char* receiptBlockId = "blk-receipt";

// Staff: a cashier allowed 5 % discount, a manager who may approve more, a member whose
// permissions the server sent as null.
inline constexpr const char* cashierId = "u-cashier";
inline constexpr const char* managerId = "u-manager";
inline constexpr const char* nullPermissionsId = "u-null";

// Variants, with their stock in base units: soap (16 % tax included, 100 in stock), rice
// (no tax, sold loose or in a 5-unit bag, 50 in stock), a lot-tracked medicine (30 in stock,
// batches A and B) and a carrier bag without a stock level.
inline constexpr const char* soap = "v-soap";
inline constexpr const char* rice = "v-rice";
inline constexpr const char* riceBag = "k-rice-5";
inline constexpr const char* medicine = "0000000000000000000000amox";
inline constexpr const char* carrierBag = "v-bag";
inline constexpr const char* vat = "t-vat";
inline constexpr const char* lotA = "0000000000000000000000lota";
inline constexpr const char* lotB = "0000000000000000000000lotb";
inline constexpr const char* lotExpired = "0000000000000000000000lotc"; // only with addExpiredLot

inline constexpr const char* shiftId = "01jshift000000000000000000";

} // namespace pos::test::till

namespace pos::test {

// Stores the bootstrap (device, activation, staff, a receipt block of values 1 to
// receiptBlockEnd), the catalogue with its stock levels and the pharmacy data, as the pulls do.
// The clock anchor is the caller's, in the same transaction: TrustedClock::anchor(tx,
// till::serverMs).
void seedTill(SqliteConnection& connection, std::int64_t receiptBlockEnd = 999);

// Lists a third batch of the medicine, C-09, expired before the seeded server time.
void addExpiredLot(SqliteConnection& connection);

// An open shift of the seeded activation, owned by the cashier.
void openSeededShift(SqliteConnection& connection, std::int64_t openedAtSeconds);

// Cart lines of the seeded catalogue, as the catalogue read side makes them.
core::CartItem soapLine(const char* quantity);
core::CartItem riceBagLine(const char* quantity); // the 5-unit bag
core::CartItem medicineLine(const char* quantity, const char* lotId = till::lotA);
core::CartItem carrierBagLine(const char* quantity);
// A cart of ten lines without discounts: soap, the rice bag and a carrier bag in turn.
core::Cart tenLineCart();

} // namespace pos::test
