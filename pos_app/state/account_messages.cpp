// Account failure texts by kind and refused field.
#include "pos_app/state/account_messages.h"

#include "pos_app/api/api_exception.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/state/api_failure.h"
#include "pos_app/state/error_message.h"
#include "pos_app/state/sync_controller.h"

namespace pos::app {
namespace {

// An absent set counts as naming nothing, so a failure that is no rejection of the input falls
// through every field test to the checks after them.
bool names(const std::optional<std::set<std::string>>& fields, const char* field)
{
    return fields && fields->contains(field);
}

} // namespace

std::optional<std::set<std::string>> rejectedFields(std::exception_ptr error)
{
    const auto failure = apiFailureOf(error);
    if (!failure || failure->kind() != ApiErrorKind::rejected)
        return std::nullopt;
    // A rejection that names no field returns an empty set, not nullopt; isRejection relies on
    // that difference.
    std::set<std::string> fields;
    for (const auto& [field, messages] : failure->fieldErrors())
        fields.insert(field);
    return fields;
}

bool isRejection(std::exception_ptr error)
{
    return rejectedFields(std::move(error)).has_value();
}

std::optional<std::string> blockCodeOf(std::exception_ptr error)
{
    const auto failure = apiFailureOf(error);
    return failure ? blockFor(*failure) : std::nullopt;
}

QString accountErrorMessage(const AppLocalizations& l, std::exception_ptr error)
{
    // The first match wins: a refusal naming both "email" and "password" reads as
    // accountPasswordRejected, because the password is tested earlier.
    const auto fields = rejectedFields(error);
    if (names(fields, "code"))
        return l.managerCodeInvalid();
    if (names(fields, "password"))
        return l.accountPasswordRejected();
    if (names(fields, "email"))
        return l.accountWrongCredentials();
    // Also reached by a rejection naming none of the three fields. The known code is tested before
    // the kinds, so a refused role gets its own text whatever kind the failure has.
    if (const auto failure = apiFailureOf(error)) {
        // The account is right but its role sells nothing. Of the account's steps only the
        // till's staff session, the last of a sign-in on a till, refuses a role.
        if (failure->knownCode() == ApiErrorCode::roleNotAllowed)
            return l.accountRoleDoesNotSell();
        if (failure->kind() == ApiErrorKind::notFound)
            return l.accountSignUpClosed();
        if (failure->kind() == ApiErrorKind::rateLimited)
            return l.accountTooManyAttempts();
    }
    return errorMessage(l, error);
}

QString recoveryErrorMessage(const AppLocalizations& l, std::exception_ptr error)
{
    // These tests must precede the fallback, which also knows "code": here that field reads as
    // recoverDetailsWrong, while accountErrorMessage would answer managerCodeInvalid.
    const auto fields = rejectedFields(error);
    if (names(fields, "business"))
        return l.recoverBusinessNeeded();
    if (names(fields, "code"))
        return l.recoverDetailsWrong();
    if (names(fields, "answers"))
        return l.recoverAnswersWrong();
    if (names(fields, "recovery_token"))
        return l.recoverStartAgain();
    if (names(fields, "current_password"))
        return l.currentPasswordWrong();
    if (names(fields, "second"))
        return l.securityQuestionsDifferent();
    // A refused "password" or "email" still gets its text from there.
    return accountErrorMessage(l, error);
}

} // namespace pos::app
