// The screen that faces the customer.
#pragma once

#include "pos_core/customer_display_cart.h"

#include <qcoro/qcorotask.h>

namespace pos::hw {

// Failures are HardwareExceptions.
class CustomerDisplay {
public:
    virtual ~CustomerDisplay() = default;

    // The current cart's lines and total.
    virtual QCoro::Task<> showCart(core::CustomerDisplayCart cart) = 0;
    // The welcome state between sales.
    virtual QCoro::Task<> showIdle() = 0;
    virtual QCoro::Task<> hide() = 0;
};

} // namespace pos::hw
