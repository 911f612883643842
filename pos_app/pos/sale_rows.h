// The prepared inserts that write a sale's head, lines and payments inside the sale's transaction.
#pragma once

#include "pos_app/platform/date_time.h"
#include "pos_core/cart.h"
#include "pos_core/discount.h"
#include "pos_core/payments.h"
#include "pos_core/pricing.h"

#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class SqliteConnection;

// A sale's own row.
struct SaleHead {
    const std::string& id;
    const std::string& number;
    const std::string& shiftId;
    const std::string& staffId;
    DateTime at;
    DateTime deviceTime;
    const core::PricedCart& priced;
    const core::SettledPayments& settled;
    const std::optional<std::string>& approverId;
    const std::optional<core::Discount>& cartDiscount;
    const std::optional<std::string>& quotationId;
};

// The rows of a sale, in its transaction. Each is one fixed statement, prepared once per
// connection and bound straight from the sale's values: a sale runs a dozen of them while the
// till waits.
void insertSaleRow(SqliteConnection& connection, const SaleHead& sale);
// Line numbers from 1, the items paired with the priced lines by position.
void insertSaleLines(SqliteConnection& connection, const std::string& saleId,
                     const std::vector<core::CartItem>& items, const core::PricedCart& priced);
// Positions from 0.
void insertSalePayments(SqliteConnection& connection, const std::string& saleId,
                        const core::SettledPayments& settled);

} // namespace pos::app
