// How a screen prints a document and opens the cash drawer: never throwing, every failure told in
// the window's snack bar, so a print can never undo or repeat what was recorded before it.
#pragma once

#include "pos_app/state/print_state.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace pos::app {

class Providers;

struct PrintOptions {
    bool kickDrawer = false; // open the drawer after the document
    bool quiet = false;      // no "Printed." once it went through
};

struct PrintOutcome {
    bool printed = false;
    bool drawerOpened = false;
};

// Prints through the till's print road. A printer failure shows the printer's sentence, a drawer
// failure after the print drawerFailed, anything else unexpectedError (and the log); the snack
// bar is `owner`'s while it exists. `owner` may be null: the document still prints.
QCoro::Task<PrintOutcome> printDocument(QWidget* owner, Providers& providers, PrintRequest request,
                                        PrintOptions options = {});

// After cash changed hands (or might have): with automatic printing on and a document, prints it
// quietly, the drawer opening with it when asked; otherwise only opens the drawer when asked and
// one is set up. Settings that cannot be read print nothing and say why.
QCoro::Task<PrintOutcome> afterCashDocument(QWidget* owner, Providers& providers, bool openDrawer,
                                            std::optional<PrintRequest> request = std::nullopt);

} // namespace pos::app
