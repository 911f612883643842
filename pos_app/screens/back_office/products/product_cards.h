// The two notices of the products screens about a barcode: one no product has, and one that
// another product holds already.
#pragma once

#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <functional>

class QWidget;

namespace pos::app {

class AppLocalizations;

// "products-unknown": no product has `code`; its button ("products-unknown-add") adds one.
QWidget* unknownBarcodeCard(const AppLocalizations& l, const QString& code,
                            std::function<void()> onAdd);
// "barcode-taken", in the danger tone: the hit's product holds its code; its button
// ("barcode-taken-open") opens that product.
QWidget* barcodeTakenCard(const AppLocalizations& l, const BarcodeHit& hit,
                          std::function<void()> onOpen);

} // namespace pos::app
