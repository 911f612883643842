// Back-office failure texts by the failure's kind and the server's field messages.
#include "pos_app/state/manager_error_message.h"

#include "pos_app/api/api_error_messages.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/api_failure.h"
#include "pos_app/state/error_message.h"

namespace pos::app {

// Sorts back-office failures for the screens. apiFailureOf picks the API failure out of the
// exception, and its kind, code or field messages then decide. The sign-in and accounting texts
// look for their own case first and fall back to managerErrorMessage, which in turn leaves
// everything that is no API failure to errorMessage.
ManagerFailure managerFailureOf(const std::exception_ptr& error)
{
    const auto failure = apiFailureOf(error);
    if (!failure)
        return ManagerFailure::other;
    switch (failure->kind()) {
    case ApiErrorKind::forbidden:
        return ManagerFailure::forbidden;
    case ApiErrorKind::network:
    case ApiErrorKind::timeout:
        return ManagerFailure::offline;
    default:
        return ManagerFailure::other;
    }
}

QString managerErrorMessage(const AppLocalizations& l, const std::exception_ptr& error)
{
    const auto failure = apiFailureOf(error);
    if (!failure)
        return errorMessage(l, error);
    switch (failure->kind()) {
    case ApiErrorKind::network:
    case ApiErrorKind::timeout:
        return l.managerOffline();
    case ApiErrorKind::forbidden:
        return l.managerForbidden();
    case ApiErrorKind::unauthenticated:
        return l.managerExpired();
    default:
        return apiErrorMessage(l, *failure);
    }
}

QString managerSignInErrorMessage(const AppLocalizations& l, const std::exception_ptr& error)
{
    const auto failure = apiFailureOf(error);
    if (failure && failure->code() == "account_suspended")
        return l.apiErrorAccountSuspended();
    return managerErrorMessage(l, error);
}

bool writeMayBeRecorded(const std::exception_ptr& error, bool writeAnswered)
{
    const auto failure = apiFailureOf(error);
    // Without an API failure the caller's flag decides: an exception thrown after the write was
    // answered gives true, one thrown before gives false. A null error gives false whatever the
    // flag says.
    if (!failure)
        return error && writeAnswered;
    switch (failure->kind()) {
    // These kinds leave open what became of the request; a timeout, for example, can strike after
    // the server has stored the write. The remaining kinds count as not recorded.
    case ApiErrorKind::network:
    case ApiErrorKind::timeout:
    case ApiErrorKind::server:
    case ApiErrorKind::malformedResponse:
        return true;
    default:
        return false;
    }
}

bool keyTakenByEarlierTry(const std::exception_ptr& error)
{
    const auto failure = apiFailureOf(error);
    return failure && failure->knownCode() == ApiErrorCode::idempotencyConflict;
}

QString accountingError(const AppLocalizations& l, const std::exception_ptr& error)
{
    if (const auto failure = apiFailureOf(error)) {
        // Takes the first message of the first field that has one and skips fields with an empty
        // list: with no messages for one field and two for the next, the first of those two is
        // shown.
        for (const auto& [field, messages] : failure->fieldErrors()) {
            if (!messages.empty())
                return QString::fromStdString(messages.front());
        }
    }
    return managerErrorMessage(l, error);
}

} // namespace pos::app
