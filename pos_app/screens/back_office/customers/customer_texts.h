// How the customer screens write a customer's contact and an amount inside a sentence.
#pragma once

#include "pos_core/json.h"

#include <QString>

namespace pos::app {

class AppLocalizations;

// The "phone" and the "email" joined with one space, each left out when absent, each read left
// to right.
QString contactLine(const Json& customer);

// The money text of an amount of an answer; a value that is no number shows as the server
// sent it.
QString moneyText(const Json& amount);
// The same, kept left to right inside a sentence of any language.
QString moneyInText(const Json& amount);

// The customer statement as the server sent it, with its title and the labels of the
// statement's own columns and summary figures (by their "key": date, reference, debit, credit,
// balance) in the app's language: the server writes them in its own. Any other column or figure
// keeps the server's label.
Json statementInLanguage(Json statement, const AppLocalizations& l);

} // namespace pos::app
