// The forms of the product editor's variants and the bodies their answers are sent as. Prices
// are read where they are typed: one that does not read keeps the form open under its field,
// so no price the person did not mean reaches the server.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace pos::app {

class AppLocalizations;

// A new variant: name, SKU, price (required) and one barcode; or, given a variant, its name,
// SKU and price to change.
Form variantForm(const AppLocalizations& l, const std::optional<EditedVariant>& variant = {});
// "name" and "sku" (null when empty) and "price"; with "barcodes" [code] when one was typed.
Json variantBody(const FormAnswer& answer);

// {"code": code}, or {"generate": true} for an empty code: the server makes one up.
Json barcodeBody(const QString& code);

// A pack size: its name, the units in it and its price, which may be left empty.
Form packForm(const AppLocalizations& l);
// "name", "quantity" as typed and "price", null when left empty.
Json packBody(const FormAnswer& answer);

// Two fields per location, in order: "<location id>|level" and "<location id>|quantity",
// filled with the variant's levels there.
std::vector<FormDialogField> reorderFields(const AppLocalizations& l, const EditedVariant& variant,
                                           const std::vector<Place>& places);
// {"rules": [...]}: one rule per location whose level is not empty, its quantity "0" when
// empty; every value a text as typed.
Json reorderBody(const std::map<QString, QString>& values, const std::vector<Place>& places);

} // namespace pos::app
