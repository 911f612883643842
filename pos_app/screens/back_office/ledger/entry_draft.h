// A manual journal entry as it is being typed, and what can be said of it before it is sent:
// its totals, which fields do not read, and whether it can be posted.
#pragma once

#include "pos_app/state/back_office_clients.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace pos::app {

struct DraftLine {
    QString accountId; // empty until an account is chosen
    QString debit;
    QString credit;

    bool isEmpty() const;
};

struct EntryDraft {
    QString date; // isoDate text
    QString memo;
    std::vector<DraftLine> lines = std::vector<DraftLine>(2);
};

// One line's faults: an amount typed that does not read, or an amount without an account.
struct LineCheck {
    bool debitUnread = false;
    bool creditUnread = false;
    bool accountMissing = false;
};

struct DraftCheck {
    std::vector<LineCheck> lines;        // one per line of the draft
    std::optional<std::int64_t> debits;  // none when a debit does not read or the sum passes
    std::optional<std::int64_t> credits; // 64 bits; so for the credits
    // The totals read, are equal and above 0.
    bool balanced() const;
};

// An empty amount is 0; a typed one is read with typedMoney. A line without an account but
// with an amount is refused; a line with nothing at all is left out.
DraftCheck checkDraft(const EntryDraft& draft);

// Balanced, every line readable and with its account, and a memo that is not blank.
bool canPost(const EntryDraft& draft, const DraftCheck& check);

// The entry of the lines with an account, in order, and the trimmed memo; only for a draft
// that canPost.
ledger_api::NewEntry entryOf(const EntryDraft& draft);

} // namespace pos::app
