// How the receipt dialog reads a recorded sale back: from the app's database, unless a sample is
// shown instead.
#pragma once

#include "pos_app/printing/sale_receipt.h"
#include "pos_app/state/providers.h"

#include <qcoro/qcorotask.h>

#include <string>

namespace pos::app {

// readSaleReceipt on the services' database, once they are open.
QCoro::Task<SaleReceiptRecord> loadSaleReceipt(Providers& providers, std::string saleId);

struct SaleReceiptLoader {
    QCoro::Task<SaleReceiptRecord> (*load)(Providers& providers, std::string saleId);
};
// loadSaleReceipt; the gallery shows a sample instead.
extern const Provider<SaleReceiptLoader> saleReceiptLoaderProvider;

} // namespace pos::app
