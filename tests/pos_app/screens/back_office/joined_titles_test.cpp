// Row titles that join two of the server's texts (a number and its date, an entry and its memo,
// an account and its statement's date) on a right-to-left page: each text reads whole in its
// own direction and they stand in the page's order, the first at the right.
#include "pos_app/screens/back_office/customers/customer_screen.h"
#include "pos_app/screens/back_office/ledger/journal_entry_view.h"
#include "pos_app/screens/back_office/ledger/reconciliation_view.h"
#include "pos_app/screens/back_office/ledger/reconciliations_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"
#include "tests/pos_app/screens/drawn_order.h"

#include <functional>

namespace pos::test {
namespace {

// Puts views built from two-part titles on a right-to-left page and checks how each title is
// drawn. The constructor fills the fake server with the customer, the invoice and the bill that
// the first two places load; the other three places get their data straight from the test. For
// each place the test builds the view, opens it through titleOnceShown, finds the title by its key
// and compares its drawn texts with the expected ones. The ids seeded here and the keys in the
// table must change together.
class JoinedTitlesTest : public PurchasingTest {
protected:
    JoinedTitlesTest()
    {
        customers.customers = {{{"id", "c1"}, {"name", "Dana Reyes"}, {"balance", 12000}}};
        // The invoice must carry the customer's id, c1, and its own id is part of the title's key,
        // invoice-i-1-title.
        customers.invoices = {{{"id", "i-1"},
                               {"customer_id", "c1"},
                               {"number", "ف-12"},
                               {"invoice_date", "2026-02-01"},
                               {"due_date", "2026-03-03"},
                               {"total", 12000},
                               {"paid", 0},
                               {"balance", 12000},
                               {"voided_at", nullptr}}};
        // The bill's date is the one the supplier's row of the table expects to see drawn,
        // 2026-02-01.
        purchasing.addEntry("sup-1", "bill", 1000, 0, QDate(2026, 2, 1));
    }

    // The title `key` once `view` shows in the window.
    app::ThemedText* titleOnceShown(QWidget* view, const QString& key)
    {
        open(view);
        // The outcome of the wait is not looked at here: if the title never shows, the lookup
        // below gives null and the caller's assertion reports it.
        waitFor([&] { return shownOne<app::ThemedText>(key) != nullptr; });
        return shownOne<app::ThemedText>(key);
    }
};

TEST_F(JoinedTitlesTest, InArabicEachTextReadsWholeInItsOwnDirectionInThePagesOrder)
{
    // Kept in a named variable so that it lives to the end of the test, while the views are built
    // and drawn.
    const auto arabic = rightToLeft();
    // Brackets have no direction of their own in Unicode's bidirectional rules, so a memo that
    // ends in one shows whether the text keeps its own direction.
    const app::JournalEntry entry{.id = "je-7",
                                  .number = QStringLiteral("JE-7"),
                                  .memo = QStringLiteral("Rent (May)"),
                                  .date = QStringLiteral("2026-05-01")};
    app::BankReconciliation reconciliation{.draft = true,
                                           .account = QStringLiteral("Current account"),
                                           .statementDate = QStringLiteral("2026-03-31")};
    reconciliation.lines.push_back({.id = "l1",
                                    .entry = QStringLiteral("JE-9"),
                                    .description = QStringLiteral("Fee 12 (May)"),
                                    .date = QStringLiteral("2026-03-02")});
    const std::vector<app::ReconciliationSummary> reconciliations{
        {.id = "r1",
         .account = QStringLiteral("Bank 2 (USD)"),
         .statementDate = QStringLiteral("2026-03-31"),
         .draft = true}};
    // The views are functions so that each is built only at its turn, under its own trace. They
    // capture the entry and the reconciliations by reference, so those must outlive the table. The
    // drawn texts are written as seen from left to right: the invoice number is stored as the
    // letter, the dash and 12, and is expected as 12, the dash and the letter.
    const struct {
        const char* place;
        std::function<QWidget*()> view;
        const char* title;
        QStringList drawn; // each text as drawn, in the page's order
    } places[] = {
        {"customer invoice: an Arabic number and its date",
         [&] { return new app::CustomerScreen(providers, QStringLiteral("c1")); },
         "invoice-i-1-title",
         {QStringLiteral("12-ف"), QStringLiteral("2026-02-01")}},
        {"supplier statement: a number and its date",
         [&] { return new app::SupplierScreen(providers, QStringLiteral("sup-1")); },
         "entry-1-title",
         {QStringLiteral("GR-1001"), QStringLiteral("2026-02-01")}},
        {"journal entry header: its number and memo",
         [&] { return new app::JournalEntryView(l, entry, {}); },
         "journal-JE-7-title",
         {QStringLiteral("JE-7"), QStringLiteral("Rent (May)")}},
        {"reconciliations: the account and the statement's date",
         [&] { return app::reconciliationsView(l, reconciliations, {}); },
         "reconciliation-r1-title",
         {QStringLiteral("Bank 2 (USD)"), QStringLiteral("2026-03-31")}},
        {"statement line: its entry and description",
         [&] { return app::reconciliationView(l, reconciliation, {}); },
         "reconcile-line-l1-title",
         {QStringLiteral("JE-9"), QStringLiteral("Fee 12 (May)")}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        app::ThemedText* title = titleOnceShown(place.view(), QString::fromLatin1(place.title));
        // A missing title ends the whole test here, so the places after it are not tried.
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(title->isRightToLeft()) << "the title stands where the page puts it";
        EXPECT_TRUE(drawsInPageOrder(*title, place.drawn));
    }
}

} // namespace
} // namespace pos::test
