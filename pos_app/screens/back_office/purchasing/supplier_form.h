// The form that adds a supplier or changes one.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_core/json.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace pos::app {

class AppLocalizations;
class Providers;

// The seven fields, filled from `supplier` (an empty form with terms of 30 days for none).
Form supplierForm(const AppLocalizations& l, const std::optional<Json>& supplier);

// Every field of the form: the trimmed texts, null for an empty one, and the terms as a whole
// number of days (0 when left empty).
Json supplierBody(const FormAnswer& answer);

// Shows the form over `screen` and saves it: POST "suppliers" for a new one, PATCH
// "suppliers/<id>" for `supplier`. True only when it was saved.
QCoro::Task<bool> editSupplier(QWidget* screen, Providers& providers, std::optional<Json> supplier,
                               QWidget* trigger = nullptr);

} // namespace pos::app
