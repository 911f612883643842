// Corner Pharmacy's books for `make fake-server`: two months of ordinary entries, one
// reversed, a closed period and an open one, and a bank reconciliation in each state.
#pragma once

#include <QDate>

namespace pos::test {

class FakeCatalogue;
class FakeLedger;

// Adds an account of a type the chart does not know to the catalogue's chart (system and
// inactive ones are there already), 130 entries dated up to `today` (the balances of the
// chart stay as seeded: the entries are what they were made of), the month before last closed
// and last month open, a completed reconciliation of the bank at the end of the closed month
// and a draft one on today.
void seedDemoLedger(FakeLedger& ledger, FakeCatalogue& catalogue, const QDate& today);

} // namespace pos::test
