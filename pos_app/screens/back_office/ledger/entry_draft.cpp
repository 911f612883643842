// Checks a manual journal entry before it is sent.
#include "pos_app/screens/back_office/ledger/entry_draft.h"

#include "pos_app/screens/common/text_formats.h"

#include <algorithm>

namespace pos::app {
namespace {

// An empty amount is 0, one that does not read none.
std::optional<std::int64_t> amountOf(const QString& typed)
{
    // Lets a line fill only one side: a debit of 5 with a blank credit counts as 5 and 0.
    if (typed.trimmed().isEmpty())
        return 0;
    return typedMoney(typed);
}

// `total` plus `amount`; none once either is none or the sum passes 64 bits.
std::optional<std::int64_t> added(std::optional<std::int64_t> total,
                                  std::optional<std::int64_t> amount)
{
    std::int64_t sum = 0;
    // Once a total is none it stays none for every later line, so one unreadable amount or an
    // overflow cannot be hidden by the lines after it.
    if (!total || !amount || __builtin_add_overflow(*total, *amount, &sum))
        return std::nullopt;
    return sum;
}

} // namespace

bool DraftLine::isEmpty() const
{
    return accountId.isEmpty() && debit.trimmed().isEmpty() && credit.trimmed().isEmpty();
}

bool DraftCheck::balanced() const
{
    // The last condition turns away an entry whose sides agree only because both are 0.
    return debits && credits && *debits == *credits && *debits > 0;
}

DraftCheck checkDraft(const EntryDraft& draft)
{
    DraftCheck check{{}, 0, 0};
    for (const DraftLine& line : draft.lines) {
        const auto debit = amountOf(line.debit);
        const auto credit = amountOf(line.credit);
        // One record for each line, in the draft's order. A line with an amount but no account is
        // marked as missing it; a wholly blank line gets no mark.
        check.lines.push_back({!debit, !credit, line.accountId.isEmpty() && !line.isEmpty()});
        check.debits = added(check.debits, debit);
        check.credits = added(check.credits, credit);
    }
    return check;
}

bool canPost(const EntryDraft& draft, const DraftCheck& check)
{
    const bool linesRead = std::ranges::none_of(check.lines, [](const LineCheck& line) {
        return line.debitUnread || line.creditUnread || line.accountMissing;
    });
    return linesRead && check.balanced() && !draft.memo.trimmed().isEmpty();
}

// Expects a draft that canPost accepts. Then every line without an account is blank and every
// amount reads, so skipping such lines loses nothing and the fallback to 0 is not used.
ledger_api::NewEntry entryOf(const EntryDraft& draft)
{
    ledger_api::NewEntry entry{draft.date.toStdString(), draft.memo.trimmed().toStdString(), {}};
    for (const DraftLine& line : draft.lines)
        if (!line.accountId.isEmpty())
            entry.lines.push_back({line.accountId.toStdString(), amountOf(line.debit).value_or(0),
                                   amountOf(line.credit).value_or(0)});
    return entry;
}

} // namespace pos::app
