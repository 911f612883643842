// The till's print road on the app-wide services: builds the asked-for document from the
// records in the screen's language and prints it through the print service of the stored
// hardware settings.
#pragma once

#include "pos_app/printing/print_road.h"

namespace pos::app {

class Providers;

// Waits for the services and the print service each time, so a change of settings takes effect
// with the next print. Printer failures are thrown as hw::HardwareException, like every other
// failure; the screens' print functions turn them into sentences.
class ServicePrintRoad : public PrintRoad {
public:
    explicit ServicePrintRoad(Providers& providers) : m_providers(providers) {}

    QCoro::Task<DocumentPrint> print(PrintRequest request, bool kickDrawer,
                                     QString language) override;
    QCoro::Task<bool> openDrawer() override;

private:
    Providers& m_providers;
};

} // namespace pos::app
