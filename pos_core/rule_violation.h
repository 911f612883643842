// The business refusal every selling rule throws, and the codes it may carry; the screens
// turn each code into a message.
#pragma once

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pos::core {

// The one exception of every selling rule: a snake_case code shared with the server's error
// codes, and optionally the path of the offending field (JSON keys and list indexes joined by
// ".", such as "payments.1.method").
class RuleViolation : public std::exception {
public:
    // Copies the code into its own string, so the view passed in need not outlive the call. The
    // text is put together here as well, once, from the code and the field if there is one.
    explicit RuleViolation(std::string_view code, std::optional<std::string> field = std::nullopt);

    // Compare this with the rule_code constants to tell refusals apart, rather than searching the
    // text of what(). The reference lives as long as the exception does.
    const std::string& code() const { return m_code; }
    // Empty when the refusal concerns no single input, as when LineReturns::take throws
    // over_return. An empty optional and an empty string differ: the latter still puts the
    // separator into the text.
    const std::optional<std::string>& field() const { return m_field; }

    // "RuleViolation(code)" or "RuleViolation(code, field)".
    const std::string& toString() const { return m_text; }
    // Hands out the stored text, because building a string here could throw from a noexcept
    // function. The pointer is valid only while the exception lives.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_code;
    std::optional<std::string> m_field;
    // Derived from the two members above, which have no setters, so the three stay in step.
    std::string m_text;
};

// Every code the till raises. The screens map each to a message; the server uses the same words.
namespace rule_code {
// Thrown by priceCart for a bad quantity or discount, and by the shift figures for a sum beyond 64
// bits or a bad count. The code alone does not say which, so these throws name the field too.
inline constexpr std::string_view validationFailed = "validation_failed";
inline constexpr std::string_view paymentMethodNotAllowed = "payment_method_not_allowed";
inline constexpr std::string_view paymentMismatch = "payment_mismatch";
// Thrown by LineReturns::take without a field, both for a line sold with quantity 0 and for a
// return beyond what is left.
inline constexpr std::string_view overReturn = "over_return";
// priceCart does not throw this; it only sets needsApproval in its result and leaves the decision
// to its caller.
inline constexpr std::string_view approvalRequired = "approval_required";
inline constexpr std::string_view roleNotAllowed = "role_not_allowed";
inline constexpr std::string_view reasonRequired = "reason_required";
inline constexpr std::string_view amountInvalid = "amount_invalid";
inline constexpr std::string_view notShiftOwner = "not_shift_owner";
inline constexpr std::string_view invalidReturn = "invalid_return";
inline constexpr std::string_view quantityNotWhole = "quantity_not_whole";
inline constexpr std::string_view saleVoided = "sale_voided";
inline constexpr std::string_view alreadyVoided = "already_voided";
inline constexpr std::string_view hasReturns = "has_returns";
inline constexpr std::string_view shiftClosed = "shift_closed";
inline constexpr std::string_view shiftOpen = "shift_open";
inline constexpr std::string_view quotationClosed = "quotation_closed";
inline constexpr std::string_view quotationExpired = "quotation_expired";
inline constexpr std::string_view tillBlocked = "till_blocked";
inline constexpr std::string_view offlineLimitReached = "offline_limit_reached";
inline constexpr std::string_view clockSuspect = "clock_suspect";
inline constexpr std::string_view currencyUnreadable = "currency_unreadable";
inline constexpr std::string_view pharmacyDataMissing = "pharmacy_data_missing";
inline constexpr std::string_view pharmacyClockUntrusted = "pharmacy_clock_untrusted";
inline constexpr std::string_view denylistStale = "denylist_stale";
inline constexpr std::string_view classNotSellable = "class_not_sellable";
inline constexpr std::string_view classNotOffline = "class_not_offline";
inline constexpr std::string_view lotRequired = "lot_required";
inline constexpr std::string_view lotRecalled = "lot_recalled";
inline constexpr std::string_view lotExpired = "lot_expired";
inline constexpr std::string_view lotMismatch = "lot_mismatch";
inline constexpr std::string_view lotInsufficient = "lot_insufficient";
inline constexpr std::string_view pharmacyNoEligibleLot = "pharmacy_no_eligible_lot";
inline constexpr std::string_view pharmacyNotQuotable = "pharmacy_not_quotable";

// Lists the constants above for code that has to walk through them. Nothing ties the list to the
// declarations, so a new code must be added in both places; one left out here still compiles and
// can still be thrown. The element type and the length are deduced from the entries, so no count
// needs changing. The order is not quite that of the declarations: shiftOpen comes last.
inline constexpr std::array all = {validationFailed,
                                   paymentMethodNotAllowed,
                                   paymentMismatch,
                                   overReturn,
                                   approvalRequired,
                                   roleNotAllowed,
                                   reasonRequired,
                                   amountInvalid,
                                   notShiftOwner,
                                   invalidReturn,
                                   quantityNotWhole,
                                   saleVoided,
                                   alreadyVoided,
                                   hasReturns,
                                   shiftClosed,
                                   quotationClosed,
                                   quotationExpired,
                                   tillBlocked,
                                   offlineLimitReached,
                                   clockSuspect,
                                   currencyUnreadable,
                                   pharmacyDataMissing,
                                   pharmacyClockUntrusted,
                                   denylistStale,
                                   classNotSellable,
                                   classNotOffline,
                                   lotRequired,
                                   lotRecalled,
                                   lotExpired,
                                   lotMismatch,
                                   lotInsufficient,
                                   pharmacyNoEligibleLot,
                                   pharmacyNotQuotable,
                                   shiftOpen};
} // namespace rule_code

} // namespace pos::core
