// One purchase order against the fake server: its lines and progress, the arrived fields by
// status, what a receipt sends, skips and refuses, the steps that ask first, and receipts that
// count once however often they are pressed or sent.
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/purchasing/purchase_order_screen.h"
#include "pos_core/money.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/purchasing/purchasing_fixture.h"

#include <QScopeGuard>

namespace pos::test {
namespace {

// Exercises the screen of a single purchase order, from its lines and status to receipts and the
// order, cancel and close steps. A test adds an order to the fake purchasing data, opens the
// screen by the order's id, and reaches the arrived fields through keys built from item ids. What
// the screen sends is read back from the recorded requests, and what the server made of it from
// the order's status, the recorded receipts and the supplier's balance. The screen loads the order
// again after a step or a receipt, so tests wait for that load or for a new status before they
// look further. Changes to an order's data have to be made before it is opened.
class PurchaseOrderTest : public PurchasingTest {
protected:
    void openOrder(const Json& order)
    {
        open(new app::PurchaseOrderScreen(providers, QString::fromStdString(order["id"])));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("po-status")); }));
    }
    QString lineId(const Json& order, int index)
    {
        return QString::fromStdString(order["items"][index]["id"]);
    }
    QString arrivedKey(const Json& order, int index)
    {
        // Keyed by the item's id, so a field keeps its key when the order loads again and can be
        // looked up anew.
        return QStringLiteral("receive-") + lineId(order, index);
    }
    // Where a step of the order ("order", "cancel", "close") is sent.
    QString stepPath(const Json& order, const char* step)
    {
        return QStringLiteral("purchase-orders/") + QString::fromStdString(order["id"]) + u'/' +
            QString::fromLatin1(step);
    }
    // Counts the attempts that reached the server. catalogue.goodsReceipts holds those recorded,
    // and the two differ when a receipt is refused or sent again.
    qsizetype receipts() { return count("POST", QStringLiteral("goods-receipts")); }
    qsizetype orderLoads(const Json& order)
    {
        // The path is that of the order itself, so its steps are not counted. Tests take this
        // number before an action and wait for it to grow.
        return count("GET",
                     QStringLiteral("purchase-orders/") + QString::fromStdString(order["id"]));
    }
};

TEST_F(PurchaseOrderTest, LinesShowWhatWasOrderedAndReceivedWithoutTrailingZerosAndTheirCost)
{
    Json& order = addOrder("partially_received");
    // The data carries three decimals and the screen drops the zeros at the end: "3.000" reads as
    // 3 and "9.500" as 9.5. A null received quantity, as on the second line, counts as 0.
    order["items"][0]["received_base_quantity"] = "3.000";
    order["items"][0]["outstanding_base_quantity"] = "9.500";
    order["items"][1]["received_base_quantity"] = nullptr;
    openOrder(order);
    EXPECT_EQ(plain(textOf(QStringLiteral("po-heading"))), QStringLiteral("PO-1001 · Acme Health"));
    EXPECT_EQ(textOf(QStringLiteral("po-status")), l.purPartlyReceived());
    const QString first = QStringLiteral("po-line-") + lineId(order, 0);
    EXPECT_EQ(textOf(first + QStringLiteral("-title")), QStringLiteral("Ibuprofen \u2013 200 mg"));
    EXPECT_EQ(plain(textOf(first + QStringLiteral("-progress"))),
              QStringLiteral("Ordered 12.5 · received 3 · 4.50 each"));
    EXPECT_EQ(
        plain(textOf(QStringLiteral("po-line-") + lineId(order, 1) + QStringLiteral("-progress"))),
        QStringLiteral("Ordered 24 · received 0 · 1.20 each"));
    // The field starts from what is outstanding, not from the 12.5 ordered.
    EXPECT_EQ(field(arrivedKey(order, 0))->text(), QStringLiteral("9.5"));
    EXPECT_EQ(field(arrivedKey(order, 0))->width(), 110);
}

TEST_F(PurchaseOrderTest, EachStatusOffersItsStepsAndOnlyReceivingOnesHaveArrivedFields)
{
    struct Case {
        const char* status;
        QString name;
        QStringList buttons;
        bool fields;
    };
    const Case cases[] = {
        {"draft", l.purDraft(), {"po-order", "po-cancel"}, false},
        {"ordered", l.purOrdered(), {"po-receive", "po-receive-close", "po-cancel"}, true},
        {"partially_received",
         l.purPartlyReceived(),
         {"po-receive", "po-receive-close", "po-close-short"},
         true},
        {"received", l.purReceived(), {}, false},
        {"closed", l.purClosed(), {}, false},
        {"cancelled", l.opsStatusCancelled(), {}, false},
        // A status this app does not know takes no step, as a cancelled order.
        {"on_hold", l.opsStatusCancelled(), {}, false},
    };
    // Every button is compared in both directions for each status, so one that shows where it
    // should not fails just as a missing one does.
    const QStringList every{"po-order", "po-receive", "po-receive-close", "po-close-short",
                            "po-cancel"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        const Json& order = addOrder(c.status);
        openOrder(order);
        EXPECT_EQ(textOf(QStringLiteral("po-status")), c.name);
        for (const QString& button : every)
            EXPECT_EQ(shown(button), c.buttons.contains(button)) << button.toStdString();
        EXPECT_EQ(field(arrivedKey(order, 0)) != nullptr, c.fields);
    }
}

TEST_F(PurchaseOrderTest, ALineWithNothingOutstandingHasNoArrivedField)
{
    Json& order = addOrder("partially_received");
    // Outstanding is judged by value, so "0.000" counts as nothing. The second line still has some
    // due and keeps its field, which shows the choice is made line by line.
    order["items"][0]["outstanding_base_quantity"] = "0.000";
    openOrder(order);
    EXPECT_FALSE(field(arrivedKey(order, 0)));
    EXPECT_TRUE(field(arrivedKey(order, 1)));
}

TEST_F(PurchaseOrderTest, ArrivedTextsThatAreNothingAreSkippedAndTheRestSentTrimmedAsTyped)
{
    struct Case {
        const char* typed;
        bool sent;
    };
    // Zero in either spelling, an empty text and spaces alone all mean that nothing arrived, which
    // is no error: the line is left out and the receipt still goes.
    const Case cases[] = {
        {"0", false}, {"0.0", false}, {"", false}, {"   ", false}, {" 2.5 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Json& order = addOrder("ordered");
        openOrder(order);
        type(arrivedKey(order, 0), QString::fromLatin1(c.typed));
        type(arrivedKey(order, 1), QStringLiteral("4"));
        // Receipts add up over the cases, so each case waits for one more than it found.
        const qsizetype before = receipts();
        click(QStringLiteral("po-receive"));
        ASSERT_TRUE(waitFor([&] { return receipts() > before; }));
        const Json items = lastBody(QStringLiteral("goods-receipts"))["items"];
        ASSERT_EQ(items.size(), c.sent ? 2u : 1u);
        if (c.sent)
            EXPECT_EQ(items[0]["quantity"], "2.5");
        // The second line is last whether the first was sent or skipped, so this holds for every
        // case.
        EXPECT_EQ(items.back(),
                  (Json{{"variant_id", "v2"},
                        {"purchase_order_item_id", lineId(order, 1).toStdString()},
                        {"pack_size_id", nullptr},
                        {"quantity", "4"}}));
    }
}

TEST_F(PurchaseOrderTest, AnArrivedTextThatIsNoQuantityIsRefusedInPlaceAndNothingIsSent)
{
    const Json& order = addOrder("ordered");
    openOrder(order);
    // A comma is refused here because the locale is English; the same "1,5" is a good quantity in
    // the French test below.
    for (const char* typed : {"abc", "-1", "1.2345", "1,5"}) {
        SCOPED_TRACE(typed);
        // The second field keeps its valid prefilled quantity, so one unreadable field is enough
        // to stop the whole receipt.
        type(arrivedKey(order, 0), QString::fromLatin1(typed));
        click(QStringLiteral("po-receive"));
        settle();
        EXPECT_EQ(errorUnder(arrivedKey(order, 0)), l.quantityInvalid());
    }
    EXPECT_EQ(receipts(), 0);
}

// Mended: in French "1,5" passed the field and went to the server as it was typed, which refused
// it after the send, so no decimal quantity could be received. The field shows what is
// outstanding with the decimal comma, reads it back the same way, and sends a point.
TEST_F(PurchaseOrderTest, InFrenchTheArrivedFieldsReadTheDecimalCommaAndTheServerGetsAPoint)
{
    core::MoneyFormat::useLocale("fr");
    // The locale is set for the whole process, not for one screen. The guard is made at once so
    // that English returns even when an ASSERT leaves the test early.
    const auto english = qScopeGuard([] { core::MoneyFormat::useLocale("en"); });
    const Json& order = addOrder("ordered");
    openOrder(order);
    EXPECT_EQ(field(arrivedKey(order, 0))->text(), QStringLiteral("12,5")) << "outstanding";
    EXPECT_EQ(field(arrivedKey(order, 1))->text(), QStringLiteral("24"));
    type(arrivedKey(order, 1), QStringLiteral("1,5"));
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(waitFor([&] { return receipts() == 1; }));
    const Json items = lastBody(QStringLiteral("goods-receipts"))["items"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]["quantity"], "12.5") << "the prefilled quantity, unchanged";
    EXPECT_EQ(items[1]["quantity"], "1.5");
    // Too many decimals, a second comma, and thirteen digits before any decimal: the limits hold
    // with the comma as they do with the point.
    for (const char* typed : {"1,2345", "1,5,0", "1234567890123"}) {
        SCOPED_TRACE(typed);
        // The first receipt is still being finished when the loop begins, and the field can be
        // typed in only once it is enabled again.
        ASSERT_TRUE(waitFor([&] { return enabled(arrivedKey(order, 1)); }));
        type(arrivedKey(order, 1), QString::fromLatin1(typed));
        click(QStringLiteral("po-receive"));
        settle();
        EXPECT_EQ(errorUnder(arrivedKey(order, 1)), l.quantityInvalid());
    }
    EXPECT_EQ(receipts(), 1) << "a refused text is never sent";
}

TEST_F(PurchaseOrderTest, WithEveryFieldEmptiedReceiveSendsNothingAndReceiveAndCloseClosesShort)
{
    const Json& order = addOrder("ordered");
    openOrder(order);
    type(arrivedKey(order, 0), QString());
    type(arrivedKey(order, 1), QString());
    // With nothing to receive the press does nothing at all: no request and no message.
    click(QStringLiteral("po-receive"));
    settle();
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(snack(), QString());

    click(QStringLiteral("po-receive-close"));
    ASSERT_TRUE(waitFor([&] { return receipts() == 1; }));
    // Closing is a reason to send by itself, so the receipt goes out with an empty list of items
    // and close_short set.
    EXPECT_EQ(lastBody(QStringLiteral("goods-receipts")),
              (Json{{"supplier_id", "sup-1"},
                    {"location_id", "loc-1"},
                    {"purchase_order_id", order["id"]},
                    {"close_short", true},
                    {"items", Json::array()}}));
    ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("po-status")) == l.purClosed(); }));
}

TEST_F(PurchaseOrderTest, AfterAReceiptTheFieldsStartFromWhatIsOutstandingAfterAFailureTheyKeep)
{
    const Json& order = addOrder("ordered");
    openOrder(order);
    type(arrivedKey(order, 0), QStringLiteral("2.5"));
    type(arrivedKey(order, 1), QStringLiteral("4"));
    // Refuses only the next receipt; the second press further down reaches the normal fake server.
    server.fault(pos::test::fieldError("items.0.quantity", "Too many."),
                 QStringLiteral("goods-receipts"), 1);
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(waitFor([&] { return snack() == QStringLiteral("Too many."); }));
    dismissSnack();
    EXPECT_EQ(field(arrivedKey(order, 0))->text(), QStringLiteral("2.5"));

    // Another reload keeps what was typed too.
    const qsizetype loads = orderLoads(order);
    window.window().findChild<app::ManagerLoaderBase*>()->reload();
    ASSERT_TRUE(waitFor([&] { return orderLoads(order) > loads; }));
    // The load is counted when the request is made, so the screen needs a moment more to take in
    // the answer before the field is read.
    settle();
    EXPECT_EQ(field(arrivedKey(order, 0))->text(), QStringLiteral("2.5"));
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.purReceivedDone(); }));
    // 12.5 ordered less 2.5 received leaves 10. The field can be missing while the order loads, so
    // it is looked up each time and tested before it is read.
    ASSERT_TRUE(waitFor([&] {
        return field(arrivedKey(order, 0)) && field(arrivedKey(order, 0))->text() == u"10";
    }));
    // 24 ordered less 4 received.
    EXPECT_EQ(field(arrivedKey(order, 1))->text(), QStringLiteral("20"));
    EXPECT_EQ(textOf(QStringLiteral("po-status")), l.purPartlyReceived());
    // 2.5 × 450 is 1125 and 4 × 120 is 480, 1605 in all. The refused first try has added nothing.
    EXPECT_EQ(purchasing.balanceOf("sup-1"), 1125 + 480) << "billed at unit cost";
}

TEST_F(PurchaseOrderTest, ADoublePressAndARetryAfterALostAnswerRecordOneReceipt)
{
    const Json& order = addOrder("ordered");
    openOrder(order);
    // The receipt reaches the server but its answer is kept back, so the screen stays in the
    // middle of sending.
    stock.holdAnswers = true;
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(waitFor([&] { return receipts() == 1; }));
    EXPECT_FALSE(enabled(QStringLiteral("po-receive")));
    EXPECT_FALSE(enabled(QStringLiteral("po-cancel")));
    // Pressed directly on the button: Qt ignores click() on a disabled one, so no second request
    // may follow.
    shownOne<QAbstractButton>(QStringLiteral("po-receive"))->click();
    settle();
    EXPECT_EQ(receipts(), 1);
    // Cleared before the release so that later receipts are answered straight away.
    stock.holdAnswers = false;
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return snack() == l.purReceivedDone(); }));
    dismissSnack();

    Json& second = addOrder("ordered");
    openOrder(second);
    // The server records the receipt and its answer is lost, so the app cannot know whether it
    // counted.
    stock.dropAnswers = true;
    click(QStringLiteral("po-receive"));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    stock.dropAnswers = false;
    // The HTTP layer may have sent it again by itself under the same key, and been answered;
    // else the person is told it may have been recorded, and the order loads again to show
    // that it was: nothing is left to receive.
    if (snack() != l.purReceivedDone())
        EXPECT_EQ(snack(), l.managerMaybeRecorded());
    ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("po-status")) == l.purReceived(); }));
    EXPECT_FALSE(shown(QStringLiteral("po-receive")));
    EXPECT_EQ(catalogue.goodsReceipts.size(), 2u) << "one receipt per order";
    // Each order is received in full: 12.5 × 450 is 5625 and 24 × 120 is 2880. A receipt counted
    // twice would show here as a larger debt.
    EXPECT_EQ(purchasing.balanceOf("sup-1"), 2 * (5625 + 2880));
}

TEST_F(PurchaseOrderTest, AReceiptChangedAfterALostAnswerIsRefusedUnderTheFirstOnesKey)
{
    struct Case {
        const char* name;
        const char* retriedWith;
        const char* arrivedThen; // none: the fields as they were
        bool closesShort;
    };
    const Case cases[] = {{"an arrived field edited", "po-receive", "2", false},
                          {"closed short instead", "po-receive-close", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json& order = addOrder("ordered");
        openOrder(order);
        // Small quantities leave something due on both lines after the unanswered receipt is
        // recorded, so there are still fields to edit and buttons to press.
        type(arrivedKey(order, 0), QStringLiteral("1"));
        type(arrivedKey(order, 1), QStringLiteral("1"));
        const std::size_t before = catalogue.goodsReceipts.size();
        stock.dropAnswers = true;
        click(QStringLiteral("po-receive"));
        // The message alone is not enough, since the retry needs the button to be enabled again.
        ASSERT_TRUE(
            waitFor([&] { return !snack().isEmpty() && enabled(QStringLiteral("po-receive")); }));
        dismissSnack();
        stock.dropAnswers = false;
        ASSERT_EQ(catalogue.goodsReceipts.size(), before + 1) << "the lost answer's receipt";
        // The second case leaves the fields alone, so its receipt differs from the first only in
        // close_short.
        if (c.arrivedThen)
            type(arrivedKey(order, 0), QString::fromLatin1(c.arrivedThen));
        // The same receipt corrected: the server, which recorded the first try, refuses it.
        click(QString::fromLatin1(c.retriedWith));
        // The retry goes out under the first try's key with another content. The server answers
        // with a conflict instead of recording a second receipt or passing the old one off as the
        // new.
        ASSERT_TRUE(waitFor([&] { return snack() == l.apiErrorIdempotencyConflict(); }));
        dismissSnack();
        EXPECT_EQ(catalogue.goodsReceipts.size(), before + 1) << "recorded once";
        // Shows that the retry really carried the change and was not a repeat of the first body.
        EXPECT_EQ(lastBody(QStringLiteral("goods-receipts"))["close_short"], c.closesShort)
            << "sent as changed";
    }
}

TEST_F(PurchaseOrderTest, WhileAStepRunsEveryStepOfTheOrderIsHeld)
{
    struct Case {
        const char* status;
        const char* button;
        const char* step;
        bool asks;
    };
    // Sending a draft acts at once, while the other two ask first, so their request leaves only
    // after the confirmation.
    const Case cases[] = {{"draft", "po-order", "order", false},
                          {"ordered", "po-cancel", "cancel", true},
                          {"partially_received", "po-close-short", "close", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const Json& order = addOrder(c.status);
        openOrder(order);
        const QString path = stepPath(order, c.step);
        // The held answer stands in for the server's own handling of the step, so the order keeps
        // its status and the same button can come back at the end.
        server.fault(FakeAnswer::json(200, {{"data", {{"id", order["id"]}}}}).held(), path, 1);
        const QString button = QString::fromLatin1(c.button);
        click(button);
        if (c.asks) {
            ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
            press(QStringLiteral("confirm-yes"));
        }
        // The buttons are looked at only once the request is on its way; before that they might
        // not be held yet.
        ASSERT_TRUE(waitFor([&] { return requests(path).size() == 1; }));
        // Which steps are shown depends on the status, so the ones that are not there are passed
        // over.
        for (const char* step : {"po-order", "po-receive", "po-close-short", "po-cancel"})
            if (shown(QString::fromLatin1(step)))
                EXPECT_FALSE(enabled(QString::fromLatin1(step))) << step;
        // A second press neither asks again nor sends the step twice.
        shownOne<QAbstractButton>(button)->click();
        settle();
        EXPECT_EQ(topDialog(), nullptr);
        // Closes a dialog that should not have opened, so that one failure does not block the
        // cases after it.
        if (topDialog())
            press(QStringLiteral("confirm-cancel"));
        EXPECT_EQ(requests(path).size(), 1);
        server.releaseHeld();
        ASSERT_TRUE(waitFor([&] { return enabled(button); }));
    }
}

TEST_F(PurchaseOrderTest, CancelAndCloseWithoutTheRestAskFirstAndActOnlyOnConfirm)
{
    struct Case {
        const char* status;
        const char* button;
        const char* step;
        QString question;
        const char* after;
    };
    const Case cases[] = {
        {"ordered", "po-cancel", "cancel", l.purCancelConfirm(), "cancelled"},
        {"draft", "po-cancel", "cancel", l.purCancelConfirm(), "cancelled"},
        {"partially_received", "po-close-short", "close", l.purCloseShortConfirm(), "closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Json& order = addOrder(c.status);
        openOrder(order);
        const QString path = stepPath(order, c.step);
        click(QString::fromLatin1(c.button));
        ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
        EXPECT_EQ(inDialog<app::ThemedText>(QStringLiteral("confirm-question"))->text(),
                  c.question);
        // Each case answers no first and yes second on the same open order, which also shows that
        // a refusal leaves the step available.
        press(QStringLiteral("confirm-cancel"));
        settle();
        EXPECT_EQ(requests(path).size(), 0);
        // The reference is to the fake server's own order, so it shows the status as it stands
        // now, here and after the confirmation.
        EXPECT_EQ(order["status"], c.status);

        const qsizetype loads = orderLoads(order);
        click(QString::fromLatin1(c.button));
        ASSERT_TRUE(waitFor([&] { return topDialog() != nullptr; }));
        press(QStringLiteral("confirm-yes"));
        // The order loads again once the step has been answered, so after this wait its new status
        // can be read.
        ASSERT_TRUE(waitFor([&] { return orderLoads(order) > loads; }));
        EXPECT_EQ(requests(path).size(), 1);
        EXPECT_EQ(order["status"], c.after);
    }
}

TEST_F(PurchaseOrderTest, SendingADraftActsAtOnceAndAnOrderThatDoesNotReadShowsTheProblem)
{
    Json& order = addOrder("draft");
    openOrder(order);
    click(QStringLiteral("po-order"));
    // The new status arrives without any dialog being answered.
    ASSERT_TRUE(waitFor([&] { return textOf(QStringLiteral("po-status")) == l.purOrdered(); }));

    // Items that are no list, a list holding a number, a line with little more than a cost given
    // as text, and data that is no object. Each comes with status 200, so only reading the content
    // can find the problem.
    const Json answers[] = {
        {{"data", {{"status", "ordered"}, {"items", "none"}}}},
        {{"data", {{"status", "ordered"}, {"items", {7}}}}},
        {{"data", {{"status", "ordered"}, {"items", {{{"id", "l"}, {"unit_cost", "4.50"}}}}}}},
        {{"data", "PO-1"}},
    };
    for (const Json& answer : answers) {
        SCOPED_TRACE(answer.dump());
        // Answers the load of any order, so the id opened below need not exist. The handler keeps
        // its own copy of the answer because it runs later, when the screen asks.
        server.on("GET", QStringLiteral("purchase-orders/*"),
                  [answer](const RecordedRequest&) { return FakeAnswer::json(200, answer); });
        open(new app::PurchaseOrderScreen(providers, QStringLiteral("po-x")));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("manager-problem")); }));
    }
}

} // namespace
} // namespace pos::test
