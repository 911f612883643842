// Error texts by the kind of failure.
#include "pos_app/state/error_message.h"

#include "pos_app/api/api_error_messages.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/sync/sync_reasons.h"
#include "pos_core/rule_violation.h"

namespace pos::app {
namespace {

namespace rule_code = core::rule_code;

// Turns a caught exception into one line of text by rethrowing it and letting the handler for its
// type choose the message. Rule violations and API failures both try the pharmacy reasons before
// they fall back to apiErrorMessage, so a pharmacy code reads the same whether the till or the
// server refused. describeFailure uses the same rethrow but returns the exception's own words.
QString ruleMessage(const AppLocalizations& l, const core::RuleViolation& violation)
{
    const std::string& code = violation.code();
    if (code == rule_code::offlineLimitReached)
        return l.tillOfflineLimit();
    if (code == rule_code::clockSuspect)
        return l.tillClockSuspect();
    if (code == rule_code::currencyUnreadable)
        return l.tillCurrencyUnreadable();
    if (code == rule_code::tillBlocked)
        return l.blockedTitle();
    if (code == rule_code::quantityNotWhole)
        return l.errorQuantityNotWhole();
    if (code == rule_code::invalidReturn)
        return l.errorInvalidReturn();
    if (code == rule_code::reasonRequired)
        return l.reasonRequired();
    if (code == rule_code::amountInvalid)
        return l.amountInvalid();
    if (auto pharmacy = pharmacyReasonMessage(l, code))
        return *pharmacy;
    // Rule codes share the server's vocabulary, so a code the server also sends reads the same.
    return apiErrorMessage(l, ApiException::fromRuleCode(code));
}

QString signInMessage(const AppLocalizations& l, StaffSignInFailure failure)
{
    switch (failure) {
    case StaffSignInFailure::wrongPin:
        return l.pinWrong();
    case StaffSignInFailure::locked:
        return l.pinLockedOut();
    case StaffSignInFailure::needsOnlineSignIn:
        return l.pinNeedsOnline();
    }
    // Reached for a value that no case names. Leaving out a default label lets the compiler warn
    // when an enumerator has no case.
    return l.unexpectedError();
}

} // namespace

QString errorMessage(const AppLocalizations& l, std::exception_ptr error)
{
    // std::rethrow_exception must not be given a null pointer, so an empty error is answered
    // before the try block.
    if (!error)
        return l.unexpectedError();
    try {
        // The type behind an exception_ptr can only be told by throwing it again. The final
        // catch-all keeps every exception inside this function, so the caller gets a text in each
        // case.
        std::rethrow_exception(error);
    } catch (const core::RuleViolation& violation) {
        return ruleMessage(l, violation);
    } catch (const ApiException& failure) {
        if (auto pharmacy = pharmacyReasonMessage(l, failure.code()))
            return *pharmacy;
        return apiErrorMessage(l, failure);
    } catch (const StaffSignInException& refusal) {
        return signInMessage(l, refusal.failure());
    } catch (...) {
        return l.unexpectedError();
    }
}

QString pharmacyMessage(const AppLocalizations& l, const std::string& code)
{
    return pharmacyReasonMessage(l, code).value_or(l.rvErrorLotMismatch());
}

std::string describeFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return known.what();
    } catch (...) {
        // A thrown object that doesn't derive from std::exception has no what() to read, hence the
        // fixed words.
        return "unknown error";
    }
}

} // namespace pos::app
