// The roads that take the cart away: paid as a sale, or saved as a quotation, each after a
// manager's approval when the discounts are above the cashier's limit.
#pragma once

#include "pos_core/cart.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

#include <QString>

class QWidget;

namespace pos::app {

class Providers;

struct Approver {
    std::optional<std::string> id; // none when no approval was needed
    std::optional<QString> name;
};

// None when the approval was cancelled or `owner` went away before it was asked.
QCoro::Task<std::optional<Approver>> discountApproval(QWidget* owner, Providers& providers,
                                                      core::PricedCart priced);

// Approval, checkout, then the empty cart, a sync and the receipt. Once a sale is recorded the
// rest runs even when `owner` is gone: the sale must never stay in the cart.
QCoro::Task<> payRoad(QWidget* owner, Providers& providers, core::PricedCart priced,
                      core::Decimal limit);

// Permission, approval, the customer, then the quotation from the cart as it is at that moment.
QCoro::Task<> quotationRoad(QWidget* owner, Providers& providers, core::PricedCart priced,
                            core::Decimal limit);

} // namespace pos::app
