// The receipt dialog's read of a recorded sale, on the app-wide services.
#include "pos_app/state/sale_receipt_loader.h"

#include "pos_app/state/pos_services.h"
#include "pos_app/state/settled_value.h"

namespace pos::app {

QCoro::Task<SaleReceiptRecord> loadSaleReceipt(Providers& providers, std::string saleId)
{
    const std::shared_ptr<PosServices> services =
        co_await settledValue(providers, posServicesProvider);
    co_return co_await readSaleReceipt(services->database(), std::move(saleId));
}

const Provider<SaleReceiptLoader> saleReceiptLoaderProvider([](Ref) -> SaleReceiptLoader {
    return SaleReceiptLoader{&loadSaleReceipt};
});

} // namespace pos::app
