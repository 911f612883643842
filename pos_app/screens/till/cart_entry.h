// Every product enters the cart through addToCart, so a lot-tracked medicine always gets a batch
// (the batch picker chooses one).
#pragma once

#include "pos_app/state/pos_services.h"
#include "pos_app/state/sell_catalog.h"
#include "pos_core/cart.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <optional>

class QWidget;

namespace pos::app {

class Providers;

// Adds the item, with a chosen batch when it is a lot-tracked medicine. Gives the refusal's
// text when the pharmacy rules refuse it; cancelling the picker adds nothing.
QCoro::Task<std::optional<QString>> addToCart(QWidget* owner, Providers& providers,
                                              core::CartItem item);

// Adds a scanned line as addToCart adds an item, with the pharmacy rules' answer read with the
// line where the scan could (else asking them here). The line must be there.
QCoro::Task<std::optional<QString>> addScannedToCart(QWidget* owner, Providers& providers,
                                                     ScannedCartLine scanned);

// Lets the cashier choose another batch for a cart line; quantity and discount stay.
QCoro::Task<std::optional<QString>> changeLot(QWidget* owner, Providers& providers,
                                              std::size_t lineIndex);

} // namespace pos::app
