// The failure texts of the account screens, and what those screens read of a server refusal:
// the fields it names and the code that blocks the till. Screens see the server's failures only
// through here.
#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <set>
#include <string>

namespace pos::app {

class AppLocalizations;

// The sign-in, creation and two-factor screens: a refusal by the field it names, a closed
// sign-up, too many attempts; anything else reads as errorMessage.
QString accountErrorMessage(const AppLocalizations& l, std::exception_ptr error);
// The recovery, security-question and password screens: their own refused fields first, then
// accountErrorMessage.
QString recoveryErrorMessage(const AppLocalizations& l, std::exception_ptr error);
// The fields a refusal of the input (HTTP 422) names; none for any other failure.
std::optional<std::set<std::string>> rejectedFields(std::exception_ptr error);
// Whether the failure is a refusal of the input, whatever fields it names.
bool isRejection(std::exception_ptr error);
// The code with which a server failure blocks this till; none for every other failure.
std::optional<std::string> blockCodeOf(std::exception_ptr error);

} // namespace pos::app
