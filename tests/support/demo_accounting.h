// Corner Pharmacy's accounting for `make fake-server`: the books still off, with what switching
// on would post, and the expenses recorded so far.
#pragma once

#include <QDate>

namespace pos::test {

class FakeAccounting;
class FakeCatalogue;
class FakeCustomers;
class FakePurchasing;

// Adds wages, utilities and equipment accounts to the chart, an opening preview, and 130
// expenses dated up to `today`, newest first: mostly paid from the till or the bank, some owed
// to a supplier, some without a payee and some voided. They are in the seeded balances already.
// An expense owed to a supplier, seeded or recorded later, is a bill on the supplier's account
// in `purchasing`; what the books say the suppliers are owed is what those accounts hold, and
// what the customers owe is the sum of the balances of `customers`, so the accounting, the
// purchasing and the customer screens show one figure each; the owner's equity balances the
// chart. Seed the purchasing and the customers first.
void seedDemoAccounting(FakeAccounting& accounting, FakeCatalogue& catalogue,
                        FakePurchasing& purchasing, const FakeCustomers& customers,
                        const QDate& today);

} // namespace pos::test
