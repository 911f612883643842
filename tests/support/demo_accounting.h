// Corner Pharmacy's accounting for `make fake-server`: the books still off, with what switching
// on would post, and the expenses recorded so far.
#pragma once

#include <QDate>

namespace pos::test {

class FakeAccounting;
class FakeCatalogue;
class FakePurchasing;

// Adds wages, utilities and equipment accounts to the chart, an opening preview, and 130
// expenses dated up to `today`, newest first: mostly paid from the till or the bank, some owed
// to a supplier, some without a payee and some voided. They are in the seeded balances already.
// What the books say the suppliers are owed is what their accounts in `purchasing` hold, so
// the accounting and the purchasing screens show one figure; the owner's equity balances the
// chart.
void seedDemoAccounting(FakeAccounting& accounting, FakeCatalogue& catalogue,
                        const FakePurchasing& purchasing, const QDate& today);

} // namespace pos::test
