// The printed receipt's sale.
#include "tests/support/receipt_sale.h"

#include "tests/support/seeded_till.h"

namespace pos::test {

app::CompleteSaleRequest receiptSale(app::Shift shift)
{
    using core::Decimal;
    // The soap line's 10 % is above the 5 % limit given below, so the sale carries the manager's
    // approval.
    const core::Cart cart{{medicineLine("2"),
                           soapLine("3").withLineDiscount(
                               core::Discount{core::DiscountType::percent, Decimal::parse("10")})},
                          core::Discount{core::DiscountType::amount, Decimal::parse("250")}};
    const Decimal limit = Decimal::parse("5");
    const std::int64_t total = cart.price(limit).total;
    // Rounds up to the next whole thousand strictly above the total, so there is change to give:
    // 1325 gives (1 + 1) * 1000 = 2000, and an exact 2000 gives 3000. The payment itself stays at
    // the total.
    const std::int64_t handedOver = (total / 1000 + 1) * 1000;
    return app::CompleteSaleRequest{.approverId = till::managerId,
                                    .cart = cart,
                                    .maxDiscountPercent = limit,
                                    .payments = {core::Payment{"cash", total}},
                                    .shift = std::move(shift),
                                    .staffId = till::cashierId,
                                    .tendered = handedOver};
}

} // namespace pos::test
