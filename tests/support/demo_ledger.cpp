// Seeds the demo pharmacy's books.
#include "tests/support/demo_ledger.h"

#include "pos_core/json.h"
#include "tests/support/fake_ledger.h"

namespace pos::test {
namespace {

// Posts about two months of balanced entries, then a mistaken one with its reversal, and sets up
// two accounting periods and two bank reconciliations. All dates count from the day passed in. The
// entries must come before the reconciliations, which work on the bank account they post to, and
// the chart of accounts is put back once posting is done.
std::string dateText(const QDate& date)
{
    return date.toString(Qt::ISODate).toStdString();
}

Json line(const char* account, std::int64_t debit, std::int64_t credit)
{
    return {{"account_id", account}, {"debit", debit}, {"credit", credit}};
}

// 128 entries, oldest first, two a day back from `today`: the day's takings banked, and every
// tenth day the rent or a supplier paid.
void seedEntries(FakeLedger& ledger, const QDate& today)
{
    constexpr int entries = 128;
    for (int i = entries - 1; i >= 0; --i) {
        // Whole-number division puts two neighbours on one day: 127 and 126 fall 63 days back, 1
        // and 0 on the day itself.
        const QDate day = today.addDays(-i / 2);
        const std::string date = dateText(day);
        if (i % 2 == 1) {
            // Spreads the amounts without chance, between 80000 and 139999; i = 1 gives 87919.
            const std::int64_t takings = 80000 + (i * 7919) % 60000;
            ledger.post(date, "Card takings banked",
                        {line("acc-bank", takings, 0), line("acc-sales", 0, takings)});
        } else if (i % 20 == 0) {
            ledger.post(date, "Shop rent",
                        {line("acc-rent", 120000, 0), line("acc-bank", 0, 120000)});
        } else {
            const std::int64_t paid = 20000 + (i * 104729) % 30000;
            ledger.post(date, "Supplier paid",
                        {line("acc-payables", paid, 0), line("acc-bank", 0, paid)});
        }
    }
}

Json period(const char* id, const QDate& first, const char* status)
{
    return {{"id", id},
            {"name", first.toString(QStringLiteral("MMMM yyyy")).toStdString()},
            {"starts_on", dateText(first)},
            {"ends_on", dateText(first.addMonths(1).addDays(-1))},
            {"status", status}};
}

} // namespace

void seedDemoLedger(FakeLedger& ledger, FakeCatalogue& catalogue, const QDate& today)
{
    catalogue.accounts.push_back({{"id", "acc-suspense"},
                                  {"code", "9900"},
                                  {"name", "Suspense from the old books"},
                                  {"type", "memorandum"},
                                  {"subtype", nullptr},
                                  {"system_key", nullptr},
                                  {"is_active", true},
                                  {"balance", 0}});
    // Copied after the suspense account is added and before the first posting, so restoring it
    // keeps that account and drops any change to the accounts made in between.
    const Json seededChart = catalogue.accounts;
    seedEntries(ledger, today.addDays(-2));
    const Json& wrong = ledger.post(dateText(today.addDays(-1)), "Stationery",
                                    {line("acc-cost", 4500, 0), line("acc-cash", 0, 4500)});
    // The id is copied into a string of its own before the reversal runs.
    ledger.reverse(wrong["id"].get<std::string>(), "Booked to cost of sales by mistake");
    catalogue.accounts = seededChart;

    // Going through the first of the month keeps both periods on whole months: a day in January
    // gives December as open and November as closed.
    const QDate lastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    ledger.periods = {period("period-demo-1", lastMonth.addMonths(-1), "closed"),
                      period("period-demo-2", lastMonth, "open")};

    const QDate closedEnd = lastMonth.addDays(-1);
    Json& completed = ledger.startReconciliation("acc-bank", dateText(closedEnd), 0);
    for (Json& ticked : completed["lines"])
        ticked["cleared"] = true;
    // Worked out only after every line is ticked, so the statement agrees with the cleared lines
    // when the status becomes completed.
    completed["statement_balance"] = FakeLedger::clearedBalance(completed);
    completed["status"] = "completed";
    ledger.startReconciliation("acc-bank", dateText(today), 1250000);
}

} // namespace pos::test
