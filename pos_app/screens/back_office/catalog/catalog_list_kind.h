// The four small lists that products refer to (categories, brands, units, taxes): what each is
// called, which values its form asks for and what its rows show.
#pragma once

#include "pos_app/screens/back_office/kit/form_dialog.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <map>
#include <optional>

namespace pos::app {

class AppLocalizations;

// The list's name in control keys: its endpoint, "categories", "brands", "units", "taxes".
QString listName(CatalogueList list);
// Its tab's text, also its form's title.
QString listTitle(CatalogueList list, const AppLocalizations& l);

// The form of a new entry (none) or of `entry`: its name; a unit's short name; a tax's rate,
// a percentage read as quantities are, so "5,5" in French goes as "5.5".
Form listForm(CatalogueList list, const AppLocalizations& l,
              const std::optional<CatalogueEntry>& entry);
// What a saved form gives.
catalogue_api::EntryFields listFieldsOf(const std::map<QString, QString>& values);
// A row's subtitle: a tax's rate as a percentage in the language's decimal sign, a unit's
// short name; empty for the others and when the row has no such value.
QString listSubtitle(CatalogueList list, const CatalogueEntry& entry);

} // namespace pos::app
