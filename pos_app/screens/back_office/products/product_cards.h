// The notices of the products screens: a barcode no product has, one that another product
// holds already, and a product added at a till that waits for approval.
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
// "product-pending", in the warning tone: the product waits for approval; its buttons approve
// it ("product-approve") and reject it ("product-reject"), each handed the button pressed.
QWidget* pendingApprovalCard(const AppLocalizations& l, std::function<void(QWidget*)> onApprove,
                             std::function<void(QWidget*)> onReject);

} // namespace pos::app
