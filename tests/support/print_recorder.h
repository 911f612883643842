// A print road that remembers what it was asked to print and to open, and fails on demand.
#pragma once

#include "pos_app/state/print_state.h"
#include "pos_app/state/providers.h"

#include <QString>

#include <exception>
#include <memory>
#include <vector>

namespace pos::test {

class PrintRecorder : public app::PrintRoad {
public:
    struct Print {
        app::PrintRequest request;
        bool kickDrawer = false;
        QString language;
    };

    // A new recorder as the container's print road.
    static std::shared_ptr<PrintRecorder> installIn(app::Providers& providers);

    // A print is recorded before it fails: the printer may have been reached.
    QCoro::Task<app::DocumentPrint> print(app::PrintRequest request, bool kickDrawer,
                                          QString language) override;
    QCoro::Task<bool> openDrawer() override;

    // The sale receipts among the prints, in order.
    std::vector<app::SaleReceipt> saleReceipts() const;

    std::vector<Print> prints;
    int drawerOpenings = 0;
    // Thrown by every print while set.
    std::exception_ptr printFailure;
    // Thrown by openDrawer, and returned by a print that kicks the drawer, while set.
    std::exception_ptr drawerFailure;
    // A print answers "nothing to print" while unset.
    bool hasDocument = true;
};

} // namespace pos::test
