// The cash drawer, opened by a pulse.
#pragma once

#include <qcoro/qcorotask.h>

namespace pos::hw {

class CashDrawer {
public:
    virtual ~CashDrawer() = default;

    // Pulses the drawer open; failures are HardwareExceptions.
    virtual QCoro::Task<> open() = 0;
};

} // namespace pos::hw
