// The catalogue message for each server error code, and the text of a failed call made from it.
#include "pos_app/api/api_error_messages.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/l10n/app_localizations_en.h"

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace pos::app {

MessageId apiErrorMessageId(ApiErrorCode code)
{
    static const std::vector<MessageId> ids = [] {
        std::vector<MessageId> byCode;
        for (const ApiErrorCode each : allApiErrorCodes()) {
            std::string key = "apiError" + std::string(codeName(each));
            key[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[8])));
            const auto id = findMessageId(key);
            if (!id)
                throw std::logic_error("no message " + key + " for a server code");
            byCode.push_back(*id);
        }
        return byCode;
    }();
    return ids.at(static_cast<std::size_t>(code));
}

QString apiErrorMessage(const AppLocalizations& l, const ApiException& error)
{
    if (const auto code = error.knownCode()) {
        // These two read the same English text in every language, whatever a table holds.
        if (*code == ApiErrorCode::ownerMissing || *code == ApiErrorCode::ownerAlreadyActive)
            return AppLocalizationsEn().messageText(apiErrorMessageId(*code));
        return l.messageText(apiErrorMessageId(*code));
    }
    switch (error.kind()) {
    case ApiErrorKind::network:
        return l.apiErrorNetwork();
    case ApiErrorKind::timeout:
        return l.apiErrorTimeout();
    case ApiErrorKind::malformedResponse:
        return l.apiErrorMalformedResponse();
    case ApiErrorKind::unauthenticated:
        return l.apiErrorUnauthenticated();
    case ApiErrorKind::server:
        return l.apiErrorServerError();
    case ApiErrorKind::rateLimited:
        return l.apiErrorTooManyRequests();
    case ApiErrorKind::forbidden:
    case ApiErrorKind::notFound:
    case ApiErrorKind::conflict:
    case ApiErrorKind::rejected:
    case ApiErrorKind::unexpectedStatus:
        break;
    }
    return l.apiErrorUnknownCode();
}

} // namespace pos::app
