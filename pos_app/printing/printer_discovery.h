// The search for printers of one connection kind that the printer settings offer for selection.
#pragma once

#include "pos_app/hardware/hardware_settings.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace pos::app {

// A printer offered for selection; choosing it stores the name as the settings' printer name and
// the address as their printer address.
struct FoundPrinter {
    QString name;    // shown to the user
    QString address; // the queue name, the Bluetooth MAC address or the USB device id

    friend bool operator==(const FoundPrinter&, const FoundPrinter&) = default;
};

class PrinterDiscovery {
public:
    virtual ~PrinterDiscovery() = default;
    // Failures are HardwareExceptions (Bluetooth not permitted or switched off, for one).
    virtual QCoro::Task<std::vector<FoundPrinter>> find(PrinterConnection connection) const = 0;
};

} // namespace pos::app
