// The ledger and accounting calls against the fake books on loopback: what each sends, in the
// server's key order, what their records make of statuses and amounts, and what each reading
// makes of a broken or hostile answer.
#include "pos_app/manager/accounting_client.h"
#include "pos_app/manager/ledger_client.h"
#include "pos_core/json.h"
#include "tests/pos_app/manager/hostile_answers.h"
#include "tests/pos_app/manager/signed_in_manager.h"
#include "tests/support/fake_accounting.h"

#include <gtest/gtest.h>

namespace pos::test {
namespace {

namespace ledger_api = app::ledger_api;
namespace accounting_api = app::accounting_api;

// Drives the typed ledger and accounting calls against in-memory books and checks both directions:
// the exact request each write sends, and what each read makes of good, odd and malformed answers.
// The fixture fills one cash account and three periods, on which the cases act by id; entries,
// reconciliations and expenses are made on the fakes directly where a call needs an existing one.
// Broken answers are injected as faults for a single request and cleared afterwards, so that one
// case cannot leak into the next.
class BooksClientTest : public SignedInManager {
protected:
    BooksClientTest()
    {
        // Changed in the constructor, so the tests of this fixture run with the owner's role.
        backOffice.managers.front().user["roles"] = Json::array({"owner"});
        catalogue.accounts = {{{"id", "a-cash"},
                               {"code", "1000"},
                               {"name", "Cash"},
                               {"type", "asset"},
                               {"subtype", "cash"},
                               {"balance", 5000}}};
        // One period for each status the books can give here, "locked" included, which the
        // client's own type folds into open. The write cases reopen p-1, so it has to start out
        // closed.
        ledger.periods = {
            {{"id", "p-1"}, {"name", "Jan"}, {"starts_on", "2026-01-01"}, {"status", "closed"}},
            {{"id", "p-2"}, {"name", "Feb"}, {"status", "open"}},
            {{"id", "p-3"}, {"name", "Mar"}, {"status", "locked"}}};
    }

    // Declared in the order of their dependencies: the ledger takes the catalogue, and the
    // accounting takes both.
    FakeCatalogue catalogue{server, backOffice};
    FakeLedger ledger{server, backOffice, catalogue};
    FakeAccounting accounting{server, backOffice, catalogue, ledger};
};

TEST_F(BooksClientTest, EachWriteSendsItsBodyInTheServersOrderWithIdsAsOneSegment)
{
    // These three are made on the fakes and not through the client, so that the reversal, the
    // ticking and discarding, and the voiding below have real ids to name.
    const std::string entry =
        ledger.post("2026-02-03", "Rent", {{{"account_id", "a-cash"}, {"debit", 100}}})["id"];
    const std::string started = ledger.startReconciliation("a-cash", "2026-02-28", 100)["id"];
    const std::string expense =
        accounting.record("2026-02-03", "a-cash", 100, "a-cash", "", "Landlord")["id"];
    // Each case holds a name, the call and the request expected of it, written as method, path,
    // question mark, query, space and body. Bodies are compared as text, so the order of the keys
    // counts as much as their values. A request without a body ends in the space.
    const std::vector<RequestCase> cases{
        {"a new account",
         [&] {
             awaitTask(ledger_api::addAccount(api, {"1010", "Till 2", "asset", "cash"}));
         },
         R"(POST accounting/accounts? {"code":"1010","name":"Till 2","type":"asset","subtype":"cash"})"},
        {"an account switched off by its id",
         [&] { awaitTask(ledger_api::setAccountActive(api, "a-cash", false)); },
         R"(PATCH accounting/accounts/a-cash? {"is_active":false})"},
        {"a manual entry: its lines in the order typed",
         [&] {
             // The figures after the account are debit, then credit. The credit line is put first
             // on purpose, so a client that sorted debits to the top would fail.
             awaitTask(ledger_api::postEntry(
                 api, {"2026-02-03", "Rent", {{"a-cash", 0, 1500}, {"a-cash", 1500, 0}}}));
         },
         R"(POST accounting/journals? {"entry_date":"2026-02-03","memo":"Rent","lines":[{"account_id":"a-cash","debit":0,"credit":1500},{"account_id":"a-cash","debit":1500,"credit":0}]})"},
        {"a reversal with its reason",
         [&] { awaitTask(ledger_api::reverseEntry(api, entry, "typo")); },
         "POST accounting/journals/" + entry + R"(/reverse? {"reason":"typo"})"},
        {"a period closed",
         [&] { awaitTask(ledger_api::closePeriod(api, "2026-03-01", "2026-03-31")); },
         R"(POST accounting/periods/close? {"starts_on":"2026-03-01","ends_on":"2026-03-31"})"},
        {"a period reopened",
         [&] { awaitTask(ledger_api::reopenPeriod(api, "p-1", "late invoice")); },
         R"(POST accounting/periods/p-1/reopen? {"reason":"late invoice"})"},
        {"a reconciliation started: a negative balance stays negative",
         [&] {
             // Besides the request, this checks that the call hands back an id, which the later
             // calls on a reconciliation need.
             EXPECT_FALSE(
                 awaitTask(ledger_api::startReconciliation(api, {"a-cash", "2026-02-28", -250}))
                     .empty());
         },
         R"(POST accounting/reconciliations? {"account_id":"a-cash","statement_date":"2026-02-28","statement_balance":-250})"},
        {"one line ticked",
         [&] {
             // Reads the reconciliation first to learn a line's id, as a screen would. The
             // assertion leaves only this lambda when there are no lines, which keeps `lines[0]`
             // from being read on an empty list. The case stands before the one that discards the
             // same reconciliation.
             const auto read = awaitTask(ledger_api::reconciliation(api, started));
             ASSERT_FALSE(read.lines.empty());
             awaitTask(ledger_api::markLine(api, started, read.lines[0].id, true));
         },
         "POST accounting/reconciliations/" + started + R"(/mark? {"line_ids":[")" +
             ledger.reconciliations[0]["lines"][0]["id"].get<std::string>() +
             R"("],"cleared":true})"},
        {"a reconciliation discarded",
         [&] { awaitTask(ledger_api::discardReconciliation(api, started)); },
         "DELETE accounting/reconciliations/" + started + "? "},
        {"an expense: what is not chosen is null, texts trimmed, blanks null",
         [&] {
             // The tax and the supplier are left unset and must still be sent, as null. The payee
             // loses its outer spaces, and a reference of one space becomes null and not an empty
             // text.
             awaitTask(accounting_api::recordExpense(api,
                                                     {.date = "2026-02-03",
                                                      .accountId = "a-cash",
                                                      .amount = 1500,
                                                      .taxInclusive = true,
                                                      .paidFromAccountId = "a-cash",
                                                      .payee = " Landlord ",
                                                      .reference = " "}));
         },
         R"(POST expenses? {"expense_date":"2026-02-03","account_id":"a-cash","amount":1500,"tax_id":null,"tax_inclusive":true,"paid_from_account_id":"a-cash","supplier_id":null,"payee":"Landlord","reference":null})"},
        {"an expense voided",
         [&] { awaitTask(accounting_api::voidExpense(api, expense, "twice")); },
         "POST expenses/" + expense + R"(/void? {"reason":"twice"})"},
        {"the books switched on", [&] { awaitTask(accounting_api::start(api)); },
         R"(POST accounting/start? {"balances":[]})"},
    };
    expectRequests(cases);
}

TEST_F(BooksClientTest, AnIdThatIsNoPathSegmentIsRefusedBeforeAnythingIsSent)
{
    // An empty id would turn the path of one record into that of its whole collection, and URL
    // handling resolves "." and ".." away, so a DELETE or POST would reach another resource.
    for (const std::string id : {"", ".", ".."}) {
        SCOPED_TRACE(id);
        // Counted inside the loop, so the comparison is with the requests made before this id;
        // both calls must throw without adding one.
        const auto sent = server.requests().size();
        EXPECT_ANY_THROW(awaitTask(ledger_api::discardReconciliation(api, id)));
        EXPECT_ANY_THROW(awaitTask(ledger_api::reverseEntry(api, id, "why")));
        EXPECT_EQ(server.requests().size(), sent);
    }
}

TEST_F(BooksClientTest, OnlyAClosedPeriodIsClosedAndMoneyIsReadOrRefused)
{
    // Statuses are read by exception: just "closed" becomes closed, and any other status tried
    // here, "locked" among them, reads as open.
    const auto periods = awaitTask(ledger_api::periods(api));
    ASSERT_EQ(periods.size(), 3u);
    EXPECT_EQ(periods[0].status, app::AccountingPeriod::Status::closed);
    EXPECT_EQ(periods[1].status, app::AccountingPeriod::Status::open);
    EXPECT_EQ(periods[2].status, app::AccountingPeriod::Status::open) << "locked";

    // Gives two of the preview's figures and leaves the rest out, so this also shows that absent
    // figures do not make the read fail.
    accounting.preview = {{"inventory", 12.9}, {"payables", nullptr}};
    const auto off = awaitTask(accounting_api::status(api));
    EXPECT_FALSE(off.started);
    ASSERT_TRUE(off.preview);
    EXPECT_EQ(off.preview->inventory, 12) << "a real number is cut toward zero";
    EXPECT_EQ(off.preview->payables, 0) << "null counts as nothing";

    // A number written as text, one far beyond what 64 bits hold (about 9.2e18) and a list: none
    // has a sound whole value, so each must be refused and not read as 0 or a clamped amount. The
    // same figures go through the status and the reconciliations, so both readers keep one rule.
    for (const Json& figure : {Json("12"), Json(1e30), Json::array()}) {
        SCOPED_TRACE(figure.dump());
        accounting.preview = {{"inventory", figure}};
        EXPECT_THROW(awaitTask(accounting_api::status(api)), core::TypeError);
        server.fault(
            FakeAnswer::json(
                200, {{"data", Json::array({{{"id", "r-1"}, {"statement_balance", figure}}})}}),
            QStringLiteral("accounting/reconciliations"), 1);
        EXPECT_THROW(awaitTask(ledger_api::reconciliations(api)), core::TypeError);
        server.clearFaults();
    }
}

TEST_F(BooksClientTest, HostileAnswersReadOrFailPlainly)
{
    const Json expense{{"id", "e-1"}, {"number", "EXP-1"}, {"total", 100}};
    expectHostileAnswersHeld(server, QStringLiteral("expenses"), hostileListAnswers(expense),
                             [&] { awaitTask(accounting_api::expenses(api)); });
    // The rows carry null "lines", and the answer of 10,000 such rows must read, so a journal in
    // the list may come without its lines.
    expectHostileAnswersHeld(
        server, QStringLiteral("accounting/journals"),
        hostileListAnswers(
            {{"id", "je-1"}, {"number", "JE-1"}, {"total", 100}, {"lines", nullptr}}),
        [&] { awaitTask(ledger_api::journals(api, 1)); });
    // Passing false leaves out the answer whose meta names another page, since this call and the
    // next ask for no page.
    expectHostileAnswersHeld(server, QStringLiteral("accounting/periods"),
                             hostileListAnswers({{"id", "p-1"}, {"status", "open"}}, false),
                             [&] { awaitTask(ledger_api::periods(api)); });
    expectHostileAnswersHeld(server, QStringLiteral("accounting/reconciliations"),
                             hostileListAnswers({{"id", "r-1"}, {"statement_balance", 0}}, false),
                             [&] { awaitTask(ledger_api::reconciliations(api)); });
    // Unlike a list, where null data reads as no rows, the status has no empty form: null, a text
    // and an empty list must all fail, or the books would seem to be switched off.
    for (const Json& answer :
         {Json(), Json{{"data", nullptr}}, Json{{"data", "on"}}, Json{{"data", Json::array()}}}) {
        SCOPED_TRACE(answer.dump());
        server.fault(FakeAnswer::json(200, answer), QStringLiteral("accounting/status"), 1);
        EXPECT_ANY_THROW(awaitTask(accounting_api::status(api)));
        server.clearFaults();
    }
    // A start whose answer does not say which reconciliation it made fails plainly.
    for (const Json& answer : {Json(), Json{{"data", nullptr}}, Json{{"data", {{"id", ""}}}}}) {
        SCOPED_TRACE(answer.dump());
        server.fault(FakeAnswer::json(201, answer), QStringLiteral("accounting/reconciliations"),
                     1);
        // The status is a success in each case, so the failure has to come from reading the body.
        // An empty id counts as missing, because it could not form the path of any later call.
        EXPECT_ANY_THROW(
            awaitTask(ledger_api::startReconciliation(api, {"a-cash", "2026-02-28", 0})));
        server.clearFaults();
    }
}

} // namespace
} // namespace pos::test
