// How the customer screens write a customer's contact and an amount inside a sentence.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <cstdint>

namespace pos::app {

class AppLocalizations;

struct CustomerRow;

// The phone and the e-mail joined with one space, each left out when empty, each read left to
// right.
QString contactLine(const CustomerRow& customer);

// The days a statement was asked for, as the server takes them (YYYY-MM-DD).
struct StatementPeriod {
    QString from;
    QString to;
};

// The customer statement as the server sent it, with its title and the labels of the
// statement's own columns and summary figures (by their "key": date, reference, debit, credit,
// balance) in the app's language: the server writes them in its own. Any other column or figure
// keeps the server's label. A first row carried in from before the period (a balance alone) is
// named the opening balance. Its subtitle is the customer's name and "from … to …" written here:
// the server's joins the name and two bare dates by a dash, which takes the direction of the
// name beside it and, by a right-to-left name, sets the last day first.
Report statementInLanguage(Report statement, const AppLocalizations& l, const QString& customer,
                           const StatementPeriod& period);

} // namespace pos::app
