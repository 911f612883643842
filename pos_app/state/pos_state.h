// The app-wide providers that several screens share: the open shift and the one closed last,
// the held sales, the shift's cash movements and figures, the device information, the open
// quotations, the recent and single store sales and the staff list.
#pragma once

#include "pos_app/data/database.h"
#include "pos_app/pos/held_cart.h"
#include "pos_app/pos/pos_records.h"
#include "pos_app/pos/store_documents.h"
#include "pos_app/state/providers.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace pos::app {

// The shift of the stored activation that is not closed yet; null without an activation. The
// activation is read when the provider runs: a new one reaches it by invalidation or new
// services.
extern const StreamProvider<std::optional<Shift>> openShiftProvider;
// The shift closed last in this run of the program, for its Z report; set by the screen that
// closes a shift and cleared once a new one is open. Never stored.
class LastClosedShift : public Notifier<std::optional<ClosedShift>> {
public:
    std::optional<ClosedShift> build() override { return std::nullopt; }
};
extern const NotifierProvider<LastClosedShift> lastClosedShiftProvider;
// The open shift's figures as they stand; null without an open shift.
extern const StreamProvider<std::optional<core::ShiftSummary>> shiftSummaryProvider;
// Open held sales, newest first; the screens count and resume them with heldLineCount and
// resumedCart (pos).
extern const StreamProvider<std::vector<HeldSale>> heldSalesProvider;
// The open shift's cash movements, newest first; empty without an open shift.
extern const StreamProvider<std::vector<CashMovementRow>> cashMovementsProvider;
// {"device", "register", "location", "server_url": {"url": address or null}}; again when the
// last sync time changes.
extern const FutureProvider<nlohmann::ordered_json> deviceInfoProvider;
// The open quotations of the store, earliest valid-until day first.
extern const StreamProvider<std::vector<QuotationView>> quotationsProvider;
// The newest sales whose number contains the search text.
extern const ProviderFamily<std::string, StreamProvider<std::vector<SaleSummary>>>
    recentSalesProvider;
// One sale of the store with its returns and void, by id; null when unknown.
extern const ProviderFamily<std::string, StreamProvider<std::optional<StoreSaleView>>>
    storeSaleProvider;
// Every staff member by name.
extern const StreamProvider<std::vector<StaffMember>> staffMembersProvider;

} // namespace pos::app
