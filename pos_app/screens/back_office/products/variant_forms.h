// The forms of the product editor's variants and the requests their answers are sent as. Prices
// are read where they are typed: one that does not read keeps the form open under its field,
// so no price the person did not mean reaches the server.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/state/back_office_clients.h"
#include "pos_app/state/manager_session_notifier.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pos::app {

class AppLocalizations;

// A new variant: name, SKU, price (required) and one barcode; or, given a variant, its name,
// SKU and price to change.
Form variantForm(const AppLocalizations& l, const std::optional<EditedVariant>& variant = {});
// The name, SKU and barcode none when left empty.
catalogue_api::VariantFields variantFieldsOf(const FormAnswer& answer);

// The code trimmed, or none for an empty code: the server makes one up.
std::optional<std::string> barcodeOf(const QString& code);

// A pack size: its name, the units in it and its price, which may be left empty.
Form packForm(const AppLocalizations& l);
// The name as typed, the units as sent, the price none when left empty.
catalogue_api::PackFields packFieldsOf(const FormAnswer& answer);

// Two optional quantities of zero or more per location, in order: "<location id>|level" and
// "<location id>|quantity", filled with the variant's levels there.
Form reorderForm(const AppLocalizations& l, const EditedVariant& variant,
                 const std::vector<Place>& places);
// One rule per location whose level is not empty, in the locations' order, its quantity "0"
// when empty; every value as the form answers it. The rules replace the variant's own, so its
// levels at a location not among `places` (past the pages read) follow as they were.
std::vector<catalogue_api::ReorderRule> reorderRulesOf(const std::map<QString, QString>& values,
                                                       const EditedVariant& variant,
                                                       const std::vector<Place>& places);

} // namespace pos::app
