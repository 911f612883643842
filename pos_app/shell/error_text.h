// The one line of text a screen shows for any failure, in the catalogue's language.
#pragma once

#include <QString>

#include <exception>

namespace pos::app {

class AppLocalizations;

// A selling rule's code, a pharmacy reason, a refused server call or a refused staff sign-in
// get their own message; anything else gets unexpectedError, never its own English text.
QString errorMessage(const AppLocalizations& l, std::exception_ptr error);

} // namespace pos::app
