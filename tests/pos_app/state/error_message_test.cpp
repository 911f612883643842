// Turning failures into text: server errors, outbox reasons, pharmacy reasons, any exception.
#include "pos_app/api/api_error_messages.h"
#include "pos_app/api/api_exception.h"
#include "pos_app/l10n/app_localizations_ar.h"
#include "pos_app/l10n/app_localizations_en.h"
#include "pos_app/l10n/message_table.h"
#include "pos_app/pos/staff_auth.h"
#include "pos_app/state/error_message.h"
#include "pos_app/sync/sync_reasons.h"
#include "pos_core/rule_violation.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace pos::test {
namespace {

using app::ApiErrorKind;
using app::ApiException;
using app::AppLocalizationsEn;
using Kind = ApiErrorKind;

// Feeds failures and bare codes to the text functions and compares the results with the localized
// messages. A server failure is read by its code first and by its kind second. The two reason
// functions differ in their fallback: an unknown sync reason still gets a general text, while an
// unknown pharmacy reason gives no text. `errorMessage` stands over these sources, takes an
// exception of any type and picks the text by that type and its code.
ApiException failure(Kind kind, std::optional<int> status, std::optional<std::string> code)
{
    return ApiException(kind, "POST", "device/sync/push", status, std::move(code));
}

TEST(ApiErrorText, CodeFirstThenKind)
{
    const AppLocalizationsEn en;
    struct Case {
        ApiException error;
        // Mostly taken from `en` instead of spelled out, so a reworded message does not break the
        // table but a wrong mapping does.
        QString expected;
    };
    // The kind counts only when the code is missing or unknown. A 500 with `brand_new_code` falls
    // back to the server text, but a 422 with the same code gets the unknown-code text, because
    // the rejected kind has no text of its own. Codes match by exact case, so `Device_Revoked` is
    // unknown. A known code wins even over a network failure that has no status.
    const Case cases[] = {
        {failure(Kind::forbidden, 403, "device_revoked"), en.apiErrorDeviceRevoked()},
        {failure(Kind::forbidden, 403, std::nullopt), en.apiErrorUnknownCode()},
        {failure(Kind::forbidden, 403, "forbidden"), en.apiErrorForbidden()},
        {failure(Kind::server, 500, "brand_new_code"), en.apiErrorServerError()},
        {failure(Kind::rejected, 422, "brand_new_code"), en.apiErrorUnknownCode()},
        {failure(Kind::rejected, 422, "Device_Revoked"), en.apiErrorUnknownCode()},
        {failure(Kind::network, std::nullopt, std::nullopt), en.apiErrorNetwork()},
        {failure(Kind::timeout, std::nullopt, std::nullopt), en.apiErrorTimeout()},
        {failure(Kind::malformedResponse, 200, std::nullopt), en.apiErrorMalformedResponse()},
        {failure(Kind::unauthenticated, 401, std::nullopt), en.apiErrorUnauthenticated()},
        {failure(Kind::rateLimited, 429, std::nullopt), en.apiErrorTooManyRequests()},
        {failure(Kind::notFound, 404, std::nullopt), en.apiErrorUnknownCode()},
        {failure(Kind::conflict, 409, std::nullopt), en.apiErrorUnknownCode()},
        {failure(Kind::unexpectedStatus, 418, std::nullopt), en.apiErrorUnknownCode()},
        {failure(Kind::network, std::nullopt, "error"), en.apiErrorError()},
        {ApiException::fromRuleCode("payment_mismatch"),
         u"The payments do not match the total."_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::apiErrorMessage(en, c.error), c.expected) << c.error.what();
}

TEST(ApiErrorText, OwnerTextsStayEnglish)
{
    const app::AppLocalizationsAr ar;
    // Compared with literals, since the point is the language: translating these messages in the
    // Arabic table would make this test fail.
    EXPECT_EQ(app::apiErrorMessage(ar, failure(Kind::rejected, 422, "owner_missing")),
              u"This business has no owner account.");
    EXPECT_EQ(app::apiErrorMessage(ar, failure(Kind::conflict, 409, "owner_already_active")),
              u"The owner has already activated their account. Only they can change their "
              u"password now.");
}

// Each server code has its "apiError" message and each such message its code, besides the four
// messages of failures without a code.
TEST(ApiErrorText, EveryCodeHasItsMessageAndBack)
{
    // A set, so two codes that share a message fall together into one key. The size check below
    // then fails, which is how it proves that each code has a message of its own.
    std::set<std::string> keysOfCodes;
    for (const app::ApiErrorCode code : app::allApiErrorCodes())
        keysOfCodes.insert(std::string(app::messageKey(app::apiErrorMessageId(code))));
    EXPECT_EQ(keysOfCodes.size(), app::allApiErrorCodes().size());
    // Texts such as `apiErrorForbidden` are not listed although a kind can choose them too,
    // because a server code leads to them as well.
    const std::set<std::string> withoutCode = {"apiErrorNetwork", "apiErrorTimeout",
                                               "apiErrorMalformedResponse", "apiErrorUnknownCode"};
    // The way back: a message left behind after its code was removed, or added without a code, is
    // caught here.
    for (const app::MessageInfo& info : app::messageInfos) {
        const std::string key = info.key;
        if (key.starts_with("apiError") && !withoutCode.contains(key)) {
            EXPECT_TRUE(keysOfCodes.contains(key)) << key << " answers no server code";
        }
    }
}

// Sync reasons include the pharmacy ones, so `lot_expired` gets its pharmacy text there. The
// pharmacy function answers for its own codes only and returns nothing for others such as
// `sale_voided`. Both match by exact case.
TEST(ReasonText, SyncAndPharmacyReasons)
{
    const AppLocalizationsEn en;
    EXPECT_EQ(app::syncReasonMessage(en, "number_conflict"), en.syncReasonNumberConflict());
    EXPECT_EQ(app::syncReasonMessage(en, "staff_suspended"), en.syncReasonStaffSuspended());
    EXPECT_EQ(app::syncReasonMessage(en, "lot_expired"), en.rvErrorLotExpired());
    EXPECT_EQ(app::syncReasonMessage(en, std::nullopt), en.syncReasonUnknown());
    EXPECT_EQ(app::syncReasonMessage(en, "brand_new_code"), en.syncReasonUnknown());
    EXPECT_EQ(app::syncReasonMessage(en, "Sale_voided"), en.syncReasonUnknown());
    EXPECT_EQ(app::syncReasonMessage(en, ""), en.syncReasonUnknown());
    EXPECT_EQ(app::pharmacyReasonMessage(en, "pharmacy_no_eligible_lot"),
              en.rvErrorNoEligibleLot());
    EXPECT_EQ(app::pharmacyReasonMessage(en, "sale_voided"), std::nullopt);
    EXPECT_EQ(app::pharmacyReasonMessage(en, "LOT_EXPIRED"), std::nullopt);
    EXPECT_EQ(app::pharmacyReasonMessage(en, std::nullopt), std::nullopt);
    // Every pharmacy reason the selling rules raise has its message.
    for (const std::string_view code : core::rule_code::all)
        if (code.starts_with("pharmacy_") || code.starts_with("lot_") ||
            code.starts_with("class_") || code == "denylist_stale") {
            // Only the presence of a text is checked, not its wording. A new rule code with one of
            // these prefixes fails here until it has a message.
            EXPECT_TRUE(app::pharmacyReasonMessage(en, code)) << code;
        }
}

// The exception is stored under the static type `E`, so pass the concrete type: an argument typed
// as a base class would be sliced to that base. Types that are not exception classes, such as
// `int`, work too.
template <typename E>
std::exception_ptr thrown(E error)
{
    return std::make_exception_ptr(std::move(error));
}

// One function has to cover rule violations, server failures, sign-in refusals and anything else
// that can be thrown.
TEST(SharedErrorText, OneLineForAnyFailure)
{
    using app::StaffSignInException;
    using app::StaffSignInFailure;
    using core::RuleViolation;
    const AppLocalizationsEn en;
    struct Case {
        std::exception_ptr error;
        QString expected;
    };
    // The same code reads the same from either side: `lot_expired` as a rule violation and
    // `lot_mismatch` from the server both take pharmacy texts, while `payment_mismatch` and
    // `sale_voided` take the server-code texts. The path in a violation, such as `lines.1`, does
    // not change the text. A rule code without a message gets the unknown-code text; a foreign
    // exception, a thrown `int` and a null pointer all get the general one, so null must be
    // handled before any rethrow.
    const Case cases[] = {
        {thrown(RuleViolation("offline_limit_reached")), en.tillOfflineLimit()},
        {thrown(RuleViolation("clock_suspect")), en.tillClockSuspect()},
        {thrown(RuleViolation("till_blocked")), en.blockedTitle()},
        {thrown(RuleViolation("quantity_not_whole")), en.errorQuantityNotWhole()},
        {thrown(RuleViolation("invalid_return")), en.errorInvalidReturn()},
        {thrown(RuleViolation("reason_required", "lines.0.reason")), u"Enter a reason."_qs},
        {thrown(RuleViolation("amount_invalid")), en.amountInvalid()},
        {thrown(RuleViolation("lot_expired", "lines.1")), en.rvErrorLotExpired()},
        {thrown(RuleViolation("payment_mismatch")), en.apiErrorPaymentMismatch()},
        {thrown(RuleViolation("role_not_allowed")), en.apiErrorRoleNotAllowed()},
        {thrown(RuleViolation("over_return")), en.apiErrorOverReturn()},
        {thrown(RuleViolation("quotation_closed")), en.apiErrorQuotationClosed()},
        {thrown(RuleViolation("not_shift_owner")), en.apiErrorNotShiftOwner()},
        {thrown(RuleViolation("a_code_of_no_message")), en.apiErrorUnknownCode()},
        {thrown(failure(Kind::network, std::nullopt, std::nullopt)), en.apiErrorNetwork()},
        {thrown(failure(Kind::network, std::nullopt, "denylist_stale")), en.rvErrorDenylistStale()},
        {thrown(failure(Kind::rejected, 422, "lot_mismatch")), en.rvErrorLotMismatch()},
        {thrown(failure(Kind::rejected, 422, "sale_voided")), en.apiErrorSaleVoided()},
        {thrown(StaffSignInException(StaffSignInFailure::wrongPin)), en.pinWrong()},
        {thrown(StaffSignInException(StaffSignInFailure::locked)), en.apiErrorPinLocked()},
        {thrown(StaffSignInException(StaffSignInFailure::needsOnlineSignIn)), en.pinNeedsOnline()},
        {thrown(std::logic_error("Bad state: no element")), en.unexpectedError()},
        {thrown(42), en.unexpectedError()},
        {nullptr, en.unexpectedError()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::errorMessage(en, c.error), c.expected);
}

TEST(SharedErrorText, SignInRefusalNamesItsFailure)
{
    // `what()` has to name the failure and not just the type, so whoever has only the text can
    // tell a wrong PIN from a need to sign in online.
    EXPECT_STREQ(app::StaffSignInException(app::StaffSignInFailure::needsOnlineSignIn).what(),
                 "StaffSignInException(needsOnlineSignIn)");
}

} // namespace
} // namespace pos::test
