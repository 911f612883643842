// Merging the store's held sales from the server with this till's own unsent changes.
#pragma once

#include "pos_app/device/pull_page.h"
#include "pos_app/device/pulled_row.h"

namespace pos::app {

class SqliteConnection;

// Mirrors the pulled held sales into held_sales, on the caller's transaction, except the held
// sales this till changed whose "held_sale.*" record the server has not taken yet (unsent, or
// held for review or refused): those keep their local row, listed by the server or not. Every
// other local held sale that the server no longer lists is deleted, but none when the list was
// cut short. A row that cannot be stored is left out, and a repeated id replaces the earlier
// row; both are noted. Throws a TypeError when a protecting outbox record has no
// "held_sale_id".
PullNotes mergeHeldSales(SqliteConnection& connection, const PulledList& list);

} // namespace pos::app
