// The one line of text a screen shows for any failure, in the catalogue's language. It sits in the
// state layer because screens reach the codes of the layers below only through it.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace pos::app {

class AppLocalizations;

// A selling rule's code, a pharmacy reason, a refused server call or a refused staff sign-in
// get their own message; anything else gets unexpectedError, never its own English text.
QString errorMessage(const AppLocalizations& l, std::exception_ptr error);

// The text of a pharmacy refusal by its code; a code of no known reason reads as a batch that
// can't be sold.
QString pharmacyMessage(const AppLocalizations& l, const std::string& code);

// The failure's own text, for the log only: never shown to the person.
std::string describeFailure(const std::exception_ptr& error);

} // namespace pos::app
