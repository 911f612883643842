// What the sync loop shows.
#include "pos_app/state/sync_status.h"

namespace pos::app {

SyncStatus SyncStatus::copyWith(const Change& change) const
{
    SyncStatus next = *this;
    next.pending = change.pending.value_or(pending);
    next.held = change.held.value_or(held);
    // None means unchanged here, so lastSync can be replaced but not cleared.
    if (change.lastSync)
        next.lastSync = change.lastSync;
    next.syncing = change.syncing.value_or(syncing);
    next.offline = change.offline.value_or(offline);
    // The outer optional says whether to change; an inner none clears the field, as syncNow() does
    // after a clean run.
    if (change.nextAttempt)
        next.nextAttempt = *change.nextAttempt;
    if (change.till)
        next.till = change.till;
    next.listCut = change.listCut.value_or(listCut);
    return next;
}

} // namespace pos::app
