// A sale this till recorded, read back as its receipt shows it: exactly what was stored, however
// the cart or the catalogue look by now.
#pragma once

#include "pos_app/data/generated_tables.h"
#include "pos_app/printing/letterhead.h"
#include "pos_core/cart.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppDatabase;

struct SaleReceiptRecord {
    Sale sale;
    std::vector<SaleLine> lines;       // by line number
    std::vector<SalePayment> payments; // in the order they were taken
    std::optional<std::string> approverName;
    Letterhead letterhead;
    std::map<std::int64_t, core::LineLot> lots; // by line number
};

// One job on the database; a sale this till did not record fails the read.
QCoro::Task<SaleReceiptRecord> readSaleReceipt(AppDatabase& database, std::string saleId);

} // namespace pos::app
