// The two faces of the accounting home, over a loaded overview so that the gallery draws them
// without a server: before the books are on (what switching on means and posts) and after
// (the day-to-day balances and the way into every accounting screen).
#pragma once

#include "pos_app/screens/back_office/accounting/accounting_overview.h"

#include <QString>

#include <functional>

class QWidget;

namespace pos::app {

class AppLocalizations;

// The screens the home opens, in the order of its tiles; "accounting-reconcile" only for a
// manager of the books.
std::vector<QString> accountingTileKeys(bool canManage);

// The start button "accounting-start" runs `onStart` with itself as the trigger; without
// canManage the owner-only text "accounting-owner-starts" stands in its place.
QWidget* accountingOffView(const AppLocalizations& l, const AccountingOverview& overview,
                           std::function<void(QWidget* trigger)> onStart);

// The balance cards ("accounting-figures"), then one tile per key of accountingTileKeys, each
// running `onOpen` with its key.
QWidget* accountingOnView(const AppLocalizations& l, const AccountingOverview& overview,
                          std::function<void(const QString& key)> onOpen);

} // namespace pos::app
