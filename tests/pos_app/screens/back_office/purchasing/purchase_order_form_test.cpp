// The order list and the new order form against the fake server: "Show more" past a hundred
// orders, the lines editor, what a save sends and refuses, and a send that fails after the save.
#include "pos_app/screens/back_office/purchasing/purchase_order_form_screen.h"
#include "pos_app/screens/back_office/purchasing/purchase_orders_screen.h"
#include "pos_app/screens/back_office/purchasing/supplier_return_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/cut_short_note.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"
#include "tests/support/endless_pages.h"

namespace pos::test {
namespace {

// Exercises the form that writes a new purchase order, the list it returns to, and the choosers it
// has in common with the return form. A test opens a screen, works its widgets by key, then
// compares what the fake server received or what the fake purchasing data now holds. The form lies
// over another screen, so a stack depth of 2 means it is still open and 1 that it has closed.
// Saving and sending are two requests, a POST to purchase-orders and then one to the new order's
// own path, and several tests fail or hold just one of them.
class PurchaseOrderFormTest : public PurchasingTest {
protected:
    // Returns void because ASSERT_TRUE needs it. A failed wait leaves only this helper, so the
    // calling test still runs its next steps.
    void openForm()
    {
        openOver(new app::PurchaseOrderFormScreen(providers));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("lines-add")); }));
    }
    // Counts creations only. The send goes to purchase-orders/<id>/order, a different path, so a
    // save followed by a send still counts as one.
    qsizetype saves() { return count("POST", QStringLiteral("purchase-orders")); }
};

// The order form and the return form share their suppliers and locations.
TEST_F(PurchaseOrderFormTest, AChooserCutAtTheLastPageReadSaysSoAndOneReadToItsEndDoesNot)
{
    const auto order = [&] { openForm(); };
    const auto goods = [&] {
        openOver(new app::SupplierReturnScreen(providers, std::nullopt));
        EXPECT_TRUE(waitFor([&] { return shown(QStringLiteral("return-save")); }));
    };
    // Each row gives a trace label, the chooser's key, an entry the chooser must offer when its
    // list is read whole, and the way to open its form.
    const ChooserCase cases[] = {
        {"order supplier", QStringLiteral("po-supplier"), QStringLiteral("sup-1"), order},
        {"order location", QStringLiteral("po-location"), QStringLiteral("loc-1"), order},
        {"return supplier", QStringLiteral("return-supplier"), QStringLiteral("sup-1"), goods},
        {"return location", QStringLiteral("return-location"), QStringLiteral("loc-1"), goods},
    };
    // The note shown with the chooser, which offers `entry`; empty when there is none.
    const auto noteWith = [&](const ChooserCase& c, const QString& entry) -> QString {
        // The form is opened anew on each call, so its lists come from whatever the server serves
        // at that moment.
        c.open();
        auto* box = shownOne<QComboBox>(c.box);
        // Finding the entry first proves the list was read that far; without it, an empty chooser
        // would pass for one that has no note.
        EXPECT_TRUE(box && box->findData(entry) >= 0);
        return noteBeside(box);
    };
    // This pass has to come before the endless pages are installed below, since they replace both
    // lists for the rest of the test.
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteWith(c, c.first), QString()) << "read to its end";
    }

    // Each page carries a single entry named after its number, so the entries in a chooser tell
    // which pages were read.
    for (const QString& path : {QStringLiteral("locations"), QStringLiteral("suppliers")})
        serveEndlessPages(server, path, [](int page) -> Json {
            return {{"id", "p-" + std::to_string(page)}, {"name", "Party"}};
        });
    // The entry on the last page the app will read: with a limit of 3 it would be "p-3".
    const QString last = QStringLiteral("p-") + QString::number(app::ManagerApi::maxPages);
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(c.name);
        // At one entry a page, maxPages is both the pages read and the entries read, so it is the
        // number the note gives.
        EXPECT_EQ(noteWith(c, last), l.firstPageOnly(app::ManagerApi::maxPages));
    }
}

TEST_F(PurchaseOrderFormTest, TheListReadsAHundredOrdersAPageAndShowsMoreOnAsking)
{
    // One order more than a page holds, numbered PO-1001 to PO-1101. Only the first is "ordered",
    // so its subtitle can't be right by showing the others' status.
    for (int i = 0; i < 101; ++i)
        addOrder(i == 0 ? "ordered" : "draft");
    open(new app::PurchaseOrdersScreen(providers));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("po-PO-1001")); }));
    // The whole query is compared, so the first read must not name a page; only the read after
    // "load-more" does.
    EXPECT_EQ(queryOf(requests(QStringLiteral("purchase-orders")).back()),
              (Query{{QStringLiteral("per_page"), QStringLiteral("100")}}));
    EXPECT_EQ(textOf(QStringLiteral("po-PO-1001-title")), QStringLiteral("PO-1001 · Acme Health"));
    EXPECT_EQ(textOf(QStringLiteral("po-PO-1001-subtitle")), l.purOrdered());
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("po-PO-1100")); }));
    // Checked once the hundredth row, PO-1100, is up, so the missing row is held back and not
    // merely late.
    EXPECT_FALSE(shown(QStringLiteral("po-PO-1101")));
    click(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("po-PO-1101")); }));
    EXPECT_EQ(queryOf(requests(QStringLiteral("purchase-orders")).back())[QStringLiteral("page")],
              QStringLiteral("2"));
}

TEST_F(PurchaseOrderFormTest, ANewLineStartsAtOneForNothingAndRemovingTheLastDisablesSaving)
{
    openForm();
    EXPECT_FALSE(enabled(QStringLiteral("po-draft")));
    EXPECT_FALSE(enabled(QStringLiteral("po-send")));
    EXPECT_EQ(QApplication::focusWidget(), shownOne(QStringLiteral("po-supplier")));
    addLine("v1");
    EXPECT_EQ(plain(textOf(QStringLiteral("line-1-label"))), QStringLiteral("Ibuprofen · 200 mg"));
    EXPECT_EQ(field(QStringLiteral("line-1-quantity"))->text(), QStringLiteral("1"));
    EXPECT_EQ(field(QStringLiteral("line-1-cost"))->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(enabled(QStringLiteral("po-send")));
    addLine("v1");
    EXPECT_TRUE(shown(QStringLiteral("line-2"))) << "the same product twice is two lines";
    // Lines keep their numbers when another is removed: with line-1 gone, the remaining one still
    // answers to line-2.
    click(QStringLiteral("line-1-remove"));
    click(QStringLiteral("line-2-remove"));
    settle();
    EXPECT_FALSE(enabled(QStringLiteral("po-draft")));
    EXPECT_FALSE(enabled(QStringLiteral("po-send")));
}

TEST_F(PurchaseOrderFormTest, SavingSendsTheChoicesTheTrimmedNoteAndTheLinesAsTyped)
{
    // Quantities are sent as text and costs as whole numbers in hundredths, so the expected values
    // are Json to hold either kind.
    struct Case {
        const char* quantity;
        const char* cost;
        Json sentQuantity;
        Json sentCost;
    };
    // Spaces round a number are dropped, "4.50" becomes 450 and " 12 " becomes 1200. An empty cost
    // is allowed and sent as 0.
    const Case cases[] = {
        {" 2.5 ", "4.50", "2.5", 450}, {"3", "", "3", 0}, {"1", " 12 ", "1", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        openForm();
        choose(QStringLiteral("po-supplier"), QStringLiteral("sup-2"));
        choose(QStringLiteral("po-location"), QStringLiteral("loc-2"));
        type(QStringLiteral("po-note"), QStringLiteral("  before Friday "));
        addLine("v2");
        type(QStringLiteral("line-1-quantity"), QString::fromLatin1(c.quantity));
        type(QStringLiteral("line-1-cost"), QString::fromLatin1(c.cost));
        click(QStringLiteral("po-draft"));
        ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
        // Comparing the whole body also catches a field that should not be there.
        EXPECT_EQ(lastBody(QStringLiteral("purchase-orders")),
                  (Json{{"supplier_id", "sup-2"},
                        {"location_id", "loc-2"},
                        {"notes", "before Friday"},
                        {"items",
                         {{{"variant_id", "v2"},
                           {"quantity", c.sentQuantity},
                           {"unit_cost", c.sentCost}}}}}));
        EXPECT_EQ(purchasing.orders.back()["status"], "draft");
    }
}

TEST_F(PurchaseOrderFormTest, AQuantityOrCostThatDoesNotReadIsRefusedUnderItsFieldNeverSent)
{
    struct Case {
        const char* quantity;
        const char* cost;
        bool quantityRefused;
        bool costRefused;
    };
    // Zero and a fourth decimal are no quantity, and a cost may not be negative. The last row must
    // show both messages at once.
    const Case cases[] = {{"abc", "1.00", true, false},    {"0", "1.00", true, false},
                          {"1.2345", "1.00", true, false}, {"2", "abc", false, true},
                          {"2", "-3", false, true},        {"", "x", true, true}};
    openForm();
    addLine("v1");
    // The same line is retyped for each case, so a message must also go away once its field reads:
    // "2" after "1.2345" has to clear the quantity's error.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.cost);
        type(QStringLiteral("line-1-quantity"), QString::fromLatin1(c.quantity));
        type(QStringLiteral("line-1-cost"), QString::fromLatin1(c.cost));
        click(QStringLiteral("po-send"));
        settle();
        EXPECT_EQ(errorUnder(QStringLiteral("line-1-quantity")),
                  c.quantityRefused ? l.quantityInvalid() : QString());
        EXPECT_EQ(errorUnder(QStringLiteral("line-1-cost")),
                  c.costRefused ? l.amountInvalid() : QString());
    }
    EXPECT_EQ(saves(), 0);
}

TEST_F(PurchaseOrderFormTest, ARefusedSaveKeepsTheFormAndAFailedSendClosesOnTheDraft)
{
    openForm();
    addLine("v1");
    click(QStringLiteral("po-send"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Choose a supplier."); }));
    // A missing supplier does not stop the form from sending; it goes out as null and the refusal
    // comes from the server.
    EXPECT_EQ(lastBody(QStringLiteral("purchase-orders"))["supplier_id"], nullptr);
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_TRUE(shown(QStringLiteral("line-1")));
    EXPECT_TRUE(enabled(QStringLiteral("po-send")));

    choose(QStringLiteral("po-supplier"), QStringLiteral("sup-1"));
    choose(QStringLiteral("po-location"), QStringLiteral("loc-1"));
    // The pattern matches paths below purchase-orders, so the save itself still succeeds and only
    // the send is refused.
    server.on("POST", QStringLiteral("purchase-orders/*"), [](const RecordedRequest&) {
        return pos::test::fieldError("status", "The supplier takes no orders.");
    });
    click(QStringLiteral("po-send"));
    // The form closes although the send failed, because the order exists by now and saving again
    // would make a second one.
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    // One order in all: the refused first try left nothing behind.
    ASSERT_EQ(purchasing.orders.size(), 1u);
    EXPECT_EQ(purchasing.orders[0]["status"], "draft");
}

TEST_F(PurchaseOrderFormTest, SaveAndSendOrdersTheNewOrderAndADoublePressMakesOne)
{
    openForm();
    choose(QStringLiteral("po-supplier"), QStringLiteral("sup-1"));
    choose(QStringLiteral("po-location"), QStringLiteral("loc-1"));
    addLine("v1");
    // Holds the answer to the first save, which keeps the form waiting for as long as the checks
    // below need.
    server.fault(FakeAnswer::json(201, {{"data", {{"id", "held"}}}}).held(),
                 QStringLiteral("purchase-orders"), 1);
    click(QStringLiteral("po-send"));
    ASSERT_TRUE(waitFor([&] { return saves() == 1; }));
    // Both buttons are off until the save is answered, which is what keeps a second press from
    // creating another order.
    EXPECT_FALSE(enabled(QStringLiteral("po-send")));
    EXPECT_FALSE(enabled(QStringLiteral("po-draft")));
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; }));
    EXPECT_EQ(saves(), 1);
    // The id in this path comes from the save's answer, so the send cannot start before that
    // answer is in.
    EXPECT_EQ(count("POST", QStringLiteral("purchase-orders/held/order")), 1);
}

} // namespace
} // namespace pos::test
