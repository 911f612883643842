// The question of a payment on delivery: how the customer pays, and for cash how much they gave.
#pragma once

#include "pos_app/screens/common/screen_dialog.h"
#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QWidget;

namespace pos::app {

struct Collection {
    QString method;                    // "cash", "card" or "mobile_money"
    std::optional<std::int64_t> given; // what the customer handed over, for cash only
};

// The dialog titled "Take payment on delivery": the method ("collect-method", cash first) and
// the amount ("collect-amount", prefilled with the total). Cash given that does not read is
// refused in place: counting it as the total would hide the change. None when cancelled
// ("collect-cancel") or dismissed; Confirm is "collect-save".
QCoro::Task<std::optional<Collection>> askCollection(QWidget* owner, std::int64_t total);
// The same dialog, not yet shown.
ResultDialog<Collection>* makeCollectDialog(QWidget* owner, std::int64_t total);

// The payment on delivery under the record id: one payment of the whole total, and for cash what
// was tendered (never less than the total).
online_api::Collection collectionOf(const std::string& id, const Collection& collection,
                                    std::int64_t total);

} // namespace pos::app
