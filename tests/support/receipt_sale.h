// The sale the receipt tests print: a batch line, a discounted line approved by the manager, a
// cart discount, and cash handed over with change given.
#pragma once

#include "pos_app/pos/pos_records.h"

#include <cstdint>

namespace pos::test {

// 2 × the medicine from batch A, 3 soaps at 10 % off, 250 off the cart; paid in cash with a
// round sum handed over.
app::CompleteSaleRequest receiptSale(app::Shift shift);

} // namespace pos::test
