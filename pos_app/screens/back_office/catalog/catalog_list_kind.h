// The four small lists that products refer to (categories, brands, units, taxes): what each is
// called, which values its form asks for, what its rows show and what its writes send.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_core/json.h"

#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace pos::app {

class AppLocalizations;

enum class CatalogList { categories, brands, units, taxes };

inline constexpr std::array allCatalogLists{CatalogList::categories, CatalogList::brands,
                                            CatalogList::units, CatalogList::taxes};

// The list's endpoint and its name in control keys: "categories", "brands", "units", "taxes".
QString listName(CatalogList list);
// Its tab's text, also its form's title.
QString listTitle(CatalogList list, const AppLocalizations& l);

// The form of a new entry (no row) or of `row`: its name; a unit's short name; a tax's rate.
std::vector<FormDialogField> listFields(CatalogList list, const AppLocalizations& l,
                                        const std::optional<Json>& row);
// What a saved form sends: the name; a unit's short name, null when left empty; a tax's rate as
// the text typed, which the server reads as a decimal.
Json listBody(CatalogList list, const std::map<QString, QString>& values);
// A row's subtitle: a tax's rate and "%", a unit's short name; empty for the others and
// when the row has no such value.
QString listSubtitle(CatalogList list, const Json& row);

} // namespace pos::app
