// The server's error codes as one enum with their wire texts, read from failed answers.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pos::app {

// The server's error-code vocabulary, shared with the selling rules' own codes. Each value's
// name is the lower camel case form of its wire text.
#define POS_API_ERROR_CODES(X)                                                                     \
    X(accountSignInInvalid, "account_sign_in_invalid")                                             \
    X(accountSuspended, "account_suspended")                                                       \
    X(activationCurrent, "activation_current")                                                     \
    X(activationEpochMismatch, "activation_epoch_mismatch")                                        \
    X(activationEpochRequired, "activation_epoch_required")                                        \
    X(alreadyCollected, "already_collected")                                                       \
    X(alreadySuspended, "already_suspended")                                                       \
    X(alreadyFinalized, "already_finalized")                                                       \
    X(alreadyResolved, "already_resolved")                                                         \
    X(alreadyVoided, "already_voided")                                                             \
    X(approvalDenied, "approval_denied")                                                           \
    X(approvalInvalid, "approval_invalid")                                                         \
    X(approvalRequired, "approval_required")                                                       \
    X(businessSuspended, "business_suspended")                                                     \
    X(classNotOffline, "class_not_offline")                                                        \
    X(classNotSellable, "class_not_sellable")                                                      \
    X(currencyLocked, "currency_locked")                                                           \
    X(denylistStale, "denylist_stale")                                                             \
    X(deviceHoldsActivation, "device_holds_activation")                                            \
    X(deviceInactive, "device_inactive")                                                           \
    X(deviceNotActivated, "device_not_activated")                                                  \
    X(deviceNotAssociated, "device_not_associated")                                                \
    X(deviceNotRevoked, "device_not_revoked")                                                      \
    X(deviceRevoked, "device_revoked")                                                             \
    X(deviceShift, "device_shift")                                                                 \
    X(displayRevoked, "display_revoked")                                                           \
    X(duplicate, "duplicate")                                                                      \
    X(duplicateMedicine, "duplicate_medicine")                                                     \
    X(evidenceRequired, "evidence_required")                                                       \
    X(expiredOnCount, "expired_on_count")                                                          \
    X(expiredOnReceipt, "expired_on_receipt")                                                      \
    X(expiryImplausible, "expiry_implausible")                                                     \
    X(gateClosed, "gate_closed")                                                                   \
    X(goodsReturnedRequired, "goods_returned_required")                                            \
    X(hasReturns, "has_returns")                                                                   \
    X(holdClosed, "hold_closed")                                                                   \
    X(idempotencyConflict, "idempotency_conflict")                                                 \
    X(insufficientStock, "insufficient_stock")                                                     \
    X(invalidDisposition, "invalid_disposition")                                                   \
    X(invalidPage, "invalid_page")                                                                 \
    X(invalidReceivedQuantity, "invalid_received_quantity")                                        \
    X(invalidTransition, "invalid_transition")                                                     \
    X(lastOwner, "last_owner")                                                                     \
    X(lotExpiryMismatch, "lot_expiry_mismatch")                                                    \
    X(lotInsufficient, "lot_insufficient")                                                         \
    X(lotMismatch, "lot_mismatch")                                                                 \
    X(lotNotExpired, "lot_not_expired")                                                            \
    X(lotRequired, "lot_required")                                                                 \
    X(manufactureDateInvalid, "manufacture_date_invalid")                                          \
    X(lotTrackedItem, "lot_tracked_item")                                                          \
    X(notAcceptable, "not_acceptable")                                                             \
    X(notApprover, "not_approver")                                                                 \
    X(notLotTracked, "not_lot_tracked")                                                            \
    X(notPending, "not_pending")                                                                   \
    X(notRequester, "not_requester")                                                               \
    X(notRetryable, "not_retryable")                                                               \
    X(notShiftOwner, "not_shift_owner")                                                            \
    X(notSuspended, "not_suspended")                                                               \
    X(nothingUntracked, "nothing_untracked")                                                       \
    X(onlineOrderingClosed, "online_ordering_closed")                                              \
    X(openingUnbalanced, "opening_unbalanced")                                                     \
    X(overReturn, "over_return")                                                                   \
    X(packNotSellable, "pack_not_sellable")                                                        \
    X(pairingInvalid, "pairing_invalid")                                                           \
    X(classUnchanged, "class_unchanged")                                                           \
    X(reclassificationPlatformOnly, "reclassification_platform_only")                              \
    X(unknownClass, "unknown_class")                                                               \
    X(passwordChangeRequired, "password_change_required")                                          \
    X(paymentMethodNotAllowed, "payment_method_not_allowed")                                       \
    X(paymentMismatch, "payment_mismatch")                                                         \
    X(pinInvalid, "pin_invalid")                                                                   \
    X(pinLocked, "pin_locked")                                                                     \
    X(platformAdminDisabled, "platform_admin_disabled")                                            \
    X(pricesChanged, "prices_changed")                                                             \
    X(productNotApproved, "product_not_approved")                                                  \
    X(productNotSellable, "product_not_sellable")                                                  \
    X(productUnavailable, "product_unavailable")                                                   \
    X(quarantineExceedsStock, "quarantine_exceeds_stock")                                          \
    X(quotationClosed, "quotation_closed")                                                         \
    X(quotationExpired, "quotation_expired")                                                       \
    X(reasonRequired, "reason_required")                                                           \
    X(recordsPending, "records_pending")                                                           \
    X(refundMismatch, "refund_mismatch")                                                           \
    X(registerHasOpenShift, "register_has_open_shift")                                             \
    X(registerHeldByDevice, "register_held_by_device")                                             \
    X(registerInUse, "register_in_use")                                                            \
    X(registerInactive, "register_inactive")                                                       \
    X(registerMismatch, "register_mismatch")                                                       \
    X(registerMissing, "register_missing")                                                         \
    X(registerNotActivated, "register_not_activated")                                              \
    X(registerPrefixMissing, "register_prefix_missing")                                            \
    X(requestDecided, "request_decided")                                                           \
    X(requestPending, "request_pending")                                                           \
    X(returnExceedsLots, "return_exceeds_lots")                                                    \
    X(returnLocationMismatch, "return_location_mismatch")                                          \
    X(roleNotAllowed, "role_not_allowed")                                                          \
    X(saleVoided, "sale_voided")                                                                   \
    X(sameLocation, "same_location")                                                               \
    X(selfApproval, "self_approval")                                                               \
    X(shiftClosed, "shift_closed")                                                                 \
    X(shiftOpen, "shift_open")                                                                     \
    X(shiftRequired, "shift_required")                                                             \
    X(staffHasOpenShift, "staff_has_open_shift")                                                   \
    X(staffSessionInvalid, "staff_session_invalid")                                                \
    X(stationRevoked, "station_revoked")                                                           \
    X(storeNotAllowed, "store_not_allowed")                                                        \
    X(tooManyOpenBlocks, "too_many_open_blocks")                                                   \
    X(transferReceived, "transfer_received")                                                       \
    X(twoFactorSetupRequired, "two_factor_setup_required")                                         \
    X(twoFactorUser, "two_factor_user")                                                            \
    X(unknownDecision, "unknown_decision")                                                         \
    X(unknownLot, "unknown_lot")                                                                   \
    X(untrackedChanged, "untracked_changed")                                                       \
    X(userHasOpenShift, "user_has_open_shift")                                                     \
    X(varianceNotAllowed, "variance_not_allowed")                                                  \
    X(varianceReasonRequired, "variance_reason_required")                                          \
    X(wrongLocation, "wrong_location")                                                             \
    X(unauthenticated, "unauthenticated")                                                          \
    X(forbidden, "forbidden")                                                                      \
    X(notFound, "not_found")                                                                       \
    X(validationFailed, "validation_failed")                                                       \
    X(tooManyRequests, "too_many_requests")                                                        \
    X(serverError, "server_error")                                                                 \
    X(ownerMissing, "owner_missing")                                                               \
    X(ownerAlreadyActive, "owner_already_active")                                                  \
    X(businessNotActive, "business_not_active")                                                    \
    X(error, "error")

// No enumerator gets an explicit value, so the numbers run from 0 in list order:
// accountSignInInvalid is 0, accountSuspended 1, activationCurrent 2. The lookups in
// api_error_code.cpp rely on this, since they use the number as an unchecked index into a table
// built from the same list. An enumerator written here by hand, or given its own number, would
// break that match, so a new code belongs in the list. A row inserted in the middle shifts the
// numbers of all later codes; the wire text is the form that stays the same across builds.
enum class ApiErrorCode {
// Keeps the first argument of a row and drops the second, so X(lotMismatch, "lot_mismatch")
// becomes "lotMismatch,". The comma left after the last row is allowed in an enum. The dropped
// text comes back when api_error_code.cpp expands the list with its own macro. Two rows with the
// same name fail to compile here, but two rows with the same wire text do not: the lookup map
// keeps the first, and the later code would then never be found from its text. This helper is
// undefined right after use, while the list macro stays defined for the other expansion.
#define POS_API_ERROR_CODE_ENUMERATOR(name, wire) name,
    // Each row but the last must end in a backslash, or the list stops there. The row order
    // becomes the declared order that allApiErrorCodes returns. It is only roughly alphabetical
    // (alreadySuspended comes before alreadyFinalized), so it cannot serve a sorted search; lookup
    // by text goes through a hash map instead. The last row, error, is an ordinary code and no
    // fallback: apiErrorCodeFromWire gives it only for the exact text "error", and a text that is
    // not in the list gives nothing.
    POS_API_ERROR_CODES(POS_API_ERROR_CODE_ENUMERATOR)
#undef POS_API_ERROR_CODE_ENUMERATOR
};

// Every value, in declared order.
std::span<const ApiErrorCode> allApiErrorCodes();

// The snake_case text the server sends, such as "device_revoked".
std::string_view wireText(ApiErrorCode code);

// The value's name, such as "deviceRevoked".
std::string_view codeName(ApiErrorCode code);

// "ApiErrorCode." followed by the value's name.
std::string toString(ApiErrorCode code);

// The value whose wire text is exactly `wire` (letter case included), or nothing.
std::optional<ApiErrorCode> apiErrorCodeFromWire(std::optional<std::string_view> wire);

} // namespace pos::app
