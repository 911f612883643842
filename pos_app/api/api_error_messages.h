// The text shown for a failed server call, in the catalogue's language.
#pragma once

#include "pos_app/api/api_error_code.h"
#include "pos_app/l10n/message_ids.h"

#include <QString>

namespace pos::app {

class AppLocalizations;
class ApiException;

// The message of a server code: "apiError" followed by the code's name with a capital initial.
MessageId apiErrorMessageId(ApiErrorCode code);

// A known code gives its own message whatever the kind ("owner_missing" and
// "owner_already_active" always in English); otherwise the kind decides.
QString apiErrorMessage(const AppLocalizations& l, const ApiException& error);

} // namespace pos::app
