// A scan read in one job on the database's worker: the code's cart line and, on the same
// connection, the pharmacy rules' answer for it, which adding the line would otherwise read in a
// job of its own after the look-up's.
#pragma once

#include "pos_app/pos/pharmacy_guard.h"
#include "pos_core/cart.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

namespace pos::app {

class AppDatabase;
class TrustedClock;

struct ScannedCartLine {
    // None: no barcode carries the code, or its variant or pack is not sellable.
    std::optional<core::CartItem> line;
    // The pharmacy rules' answer for the line: the batches it may be sold from, or the reason
    // code they refuse it with. Neither when the trusted time had to be read first: then the
    // line is added as any other, asking PharmacyGuard::choiceFor.
    std::optional<LotChoice> choice;
    std::optional<std::string> refusal;
};

// The code looked up as Catalog::byBarcode looks it up and, for the line it finds, the choice
// PharmacyGuard::choiceFor makes; fails as they fail, but for a pharmacy refusal.
QCoro::Task<ScannedCartLine> readScannedCartLine(AppDatabase& database, TrustedClock& clock,
                                                 std::string code);

} // namespace pos::app
