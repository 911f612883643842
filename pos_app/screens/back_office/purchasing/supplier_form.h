// The form that adds a supplier or changes one.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "pos_app/state/back_office_clients.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace pos::app {

class AppLocalizations;
class Providers;

// The seven fields, filled from `supplier` (an empty form with terms of 30 days for none).
Form supplierForm(const AppLocalizations& l, const std::optional<Supplier>& supplier);

// Every field of the form: the texts, null for an empty one, and the terms as a whole number of
// days (0 when left empty).
purchasing_api::SupplierFields supplierFields(const FormAnswer& answer);

// The save of the supplier as the screen's write: the form asked over `screen` first, then a
// new one added, or `supplier` changed.
Write supplierEdit(QWidget* screen, std::optional<Supplier> supplier);

} // namespace pos::app
