/*
 * Turns a refusal or reason code into display text by searching constant tables for a MessageId
 * and asking the given AppLocalizations for its wording. The sync lookup tries its own table first
 * and hands a miss to the pharmacy lookup. That one reports a miss as an empty result, so its
 * caller can tell a foreign code from a known one, while the sync lookup always ends in some
 * sentence. The tables are constant and nothing is kept between calls, so the functions can be
 * called in any order.
 */
#include "pos_app/sync/sync_reasons.h"

#include "pos_app/l10n/app_localizations.h"

#include <algorithm>
#include <iterator>

namespace pos::app {
namespace {

// The view does not own its text: each row points at a string literal, which lasts as long as the
// program.
struct CodeMessage {
    std::string_view code;
    MessageId message;
};

// The search is linear, so the alphabetical order only helps the reader. "record_unreadable" is
// set on the device, as SyncPusher::unreadableCode; the two spellings must stay equal or such
// records show the unknown-reason text.
constexpr CodeMessage syncReasons[] = {
    {"activation_device_mismatch", MessageId::syncReasonActivationDeviceMismatch},
    {"block_finalized", MessageId::syncReasonBlockFinalized},
    {"clock_implausible", MessageId::syncReasonClockImplausible},
    {"device_revoked", MessageId::syncReasonDeviceRevoked},
    {"document_exists", MessageId::syncReasonDocumentExists},
    {"epoch_mismatch", MessageId::syncReasonEpochMismatch},
    {"held_sale_taken", MessageId::syncReasonHeldSaleTaken},
    {"inconsistent_record", MessageId::syncReasonInconsistentRecord},
    {"inconsistent_totals", MessageId::syncReasonInconsistentTotals},
    {"invalid_record", MessageId::syncReasonInvalidRecord},
    {"number_conflict", MessageId::syncReasonNumberConflict},
    {"number_not_issued", MessageId::syncReasonNumberNotIssued},
    {"quotation_already_converted", MessageId::syncReasonQuotationAlreadyConverted},
    {"quotation_cancelled", MessageId::syncReasonQuotationCancelled},
    {"quotation_expired", MessageId::syncReasonQuotationExpired},
    {"record_unreadable", MessageId::syncReasonRecordUnreadable},
    {"return_location_mismatch", MessageId::syncReasonReturnLocationMismatch},
    {"sale_voided", MessageId::syncReasonSaleVoided},
    {"shift_closed", MessageId::syncReasonShiftClosed},
    {"shift_not_in_activation", MessageId::syncReasonShiftNotInActivation},
    {"shift_totals_mismatch", MessageId::syncReasonShiftTotalsMismatch},
    {"staff_suspended", MessageId::syncReasonStaffSuspended},
    {"unknown_activation", MessageId::syncReasonUnknownActivation},
    {"unknown_product", MessageId::syncReasonUnknownProduct},
    {"unknown_type", MessageId::syncReasonUnknownType},
    {"wrong_location", MessageId::syncReasonWrongLocation},
};

// Both public functions reach these rows, so a code added here also gets its text in
// syncReasonMessage, unless syncReasons has the same code, which wins.
constexpr CodeMessage pharmacyReasons[] = {
    {"pharmacy_data_missing", MessageId::rvErrorDataMissing},
    {"pharmacy_clock_untrusted", MessageId::rvErrorClockUntrusted},
    {"denylist_stale", MessageId::rvErrorDenylistStale},
    {"class_not_sellable", MessageId::rvErrorClassNotSellable},
    {"class_not_offline", MessageId::rvErrorClassNotOffline},
    {"lot_required", MessageId::rvErrorLotRequired},
    {"lot_recalled", MessageId::rvErrorLotRecalled},
    {"lot_expired", MessageId::rvErrorLotExpired},
    {"lot_insufficient", MessageId::rvErrorLotInsufficient},
    {"lot_mismatch", MessageId::rvErrorLotMismatch},
    {"pharmacy_no_eligible_lot", MessageId::rvErrorNoEligibleLot},
    {"pharmacy_not_quotable", MessageId::rvErrorNotQuotable},
};

// Taking the table by reference keeps its length N, which std::end needs.
template <std::size_t N>
std::optional<MessageId> find(const CodeMessage (&table)[N], std::optional<std::string_view> code)
{
    // The predicate below dereferences `code`, so an absent one has to leave first.
    if (!code)
        return std::nullopt;
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [&](const CodeMessage& row) { return row.code == *code; });
    if (found == std::end(table))
        return std::nullopt;
    return found->message;
}

} // namespace

QString syncReasonMessage(const AppLocalizations& l, std::optional<std::string_view> code)
{
    if (const auto message = find(syncReasons, code))
        return l.messageText(*message);
    // For example, "lot_expired" is not in syncReasons, so its text comes from the pharmacy table;
    // a code in neither table gives the unknown text.
    return pharmacyReasonMessage(l, code).value_or(l.syncReasonUnknown());
}

std::optional<QString> pharmacyReasonMessage(const AppLocalizations& l,
                                             std::optional<std::string_view> code)
{
    if (const auto message = find(pharmacyReasons, code))
        return l.messageText(*message);
    return std::nullopt;
}

} // namespace pos::app
