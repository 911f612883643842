// The online orders' list and one order against the fake server: filters, reading on, the
// server's steps as buttons, and the payment on delivery.
#include "pos_app/state/pending_orders.h"
#include "pos_app/screens/back_office/online/online_order_screen.h"
#include "pos_app/screens/back_office/online/online_orders_screen.h"
#include "pos_core/json.h"
#include "tests/pos_app/screens/back_office/online/online_fixture.h"

#include <QPushButton>

namespace pos::test {
namespace {

// An order as the fake store holds it. Money is in minor units, so the default 2500 reads 25.00 on
// screen, and the single item carries the whole total. The reference is "WEB-" plus the id: "o1"
// gives the list row "order-WEB-o1". "actions" and "can_collect" are not set here; tests that
// depend on particular values add them to the stored order before opening it.
Json anOrder(const std::string& id, const std::string& status, std::int64_t total = 2500)
{
    return {{"id", id},
            {"reference", "WEB-" + id},
            {"customer_name", "Amina"},
            {"customer_phone", nullptr},
            {"delivery_address", nullptr},
            {"customer_notes", nullptr},
            {"status", status},
            {"payment_status", "unpaid"},
            {"total", total},
            {"items",
             Json::array({{{"product_name", "Paracetamol"},
                           {"variant_name", nullptr},
                           {"quantity", "2"},
                           {"line_total", total}}})}};
}

class OnlineOrdersTest : public OnlineTest {
protected:
    // Opens the order directly, without the list under it. The order, or a prepared answer for its
    // path, must be in place before the call, because the screen asks for it on opening. Loaded
    // means no more than that the loading mark is gone, so this also passes when the problem panel
    // comes up instead of the order.
    app::OnlineOrderScreen* openOrder(const std::string& id)
    {
        auto* screen = new app::OnlineOrderScreen(providers, QString::fromStdString(id));
        show(new app::PageStack(screen));
        EXPECT_TRUE(loaded());
        return screen;
    }
    // With no step this is the path of the order itself; with one, the step follows after a slash:
    // ("o1", "collect") gives "online-orders/o1/collect". The same text serves to count requests
    // and to place a fault.
    QString orderPath(const std::string& id, const char* step = nullptr) const
    {
        return QStringLiteral("online-orders/") + QString::fromStdString(id) +
            (step ? QStringLiteral("/") + QString::fromLatin1(step) : QString());
    }
    // Names of the step buttons in view, in the order the widget tree gives them, and the tests
    // compare that order too. Labels such as "order-state" share the prefix but are no push
    // buttons, so they stay out. Visibility is taken relative to the window, which leaves out
    // buttons the page has hidden.
    std::vector<QString> orderButtons()
    {
        std::vector<QString> names;
        for (QPushButton* button : window.window().findChildren<QPushButton*>())
            if (button->objectName().startsWith(QStringLiteral("order-")) &&
                button->isVisibleTo(&window.window()))
                names.push_back(button->objectName());
        return names;
    }
    void openCollect()
    {
        tap(QStringLiteral("order-collect"));
        ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("collect-amount")) != nullptr; }));
    }
    // Takes the payment on delivery with `method` (its index) and the amount typed.
    void collectWith(int method, const QString& amount)
    {
        // A test may open the dialog itself first, to look at the amount filled in, and then call
        // this; the collect button is not pressed a second time in that case.
        if (!inDialog(QStringLiteral("collect-amount")))
            openCollect();
        // Index 0 is cash, where the typed amount is what the customer handed over. The tests use
        // 1 and 2 for methods where the typed amount has no effect.
        inDialog<QComboBox>(QStringLiteral("collect-method"))->setCurrentIndex(method);
        typeInto(QStringLiteral("collect-amount"), amount);
        press(QStringLiteral("collect-save"));
    }
};

TEST_F(OnlineOrdersTest, TheListOpensOnNewOrdersAndAllDropsTheStatus)
{
    store.orders = {anOrder("o1", "pending"), anOrder("o2", "delivered")};
    // Makes the two rows differ in payment as well as in status, so the second subtitle has to
    // read "paid".
    store.orders[1]["payment_status"] = "paid";
    open<app::OnlineOrdersScreen>();
    ASSERT_TRUE(loaded());
    const RecordedRequest first = lastRequestTo(QStringLiteral("online-orders"));
    EXPECT_EQ(first.queryItem(QStringLiteral("status")), QStringLiteral("pending"));
    // The page size matters to the test of 120 orders below, which expects the first page to end
    // at the hundredth.
    EXPECT_EQ(first.queryItem(QStringLiteral("per_page")), QStringLiteral("100"));
    // The reference and the name each keep their own direction in a right-to-left page.
    EXPECT_EQ(shownText(QStringLiteral("order-WEB-o1-title")),
              QStringLiteral("\u2068WEB-o1\u2069 · \u2068Amina\u2069"));
    EXPECT_EQ(shownText(QStringLiteral("order-WEB-o1-subtitle")), QStringLiteral("New · not paid"));
    EXPECT_TRUE(
        shownText(QStringLiteral("order-WEB-o1-trailing")).contains(QStringLiteral("25.00")));
    // The delivered order is in the store but does not match the pending filter, so no row is
    // built for it.
    EXPECT_FALSE(find(QStringLiteral("order-WEB-o2")));

    tap(QStringLiteral("chip-all"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("order-WEB-o2")) != nullptr; }));
    // For all orders the status item is left out of the query altogether, not sent with some value
    // that means all.
    EXPECT_FALSE(
        lastRequestTo(QStringLiteral("online-orders")).queryItem(QStringLiteral("status")));
    EXPECT_EQ(shownText(QStringLiteral("order-WEB-o2-subtitle")),
              QStringLiteral("Delivered · paid"));

    // Neither order is ready, so this filter brings an empty answer and the list shows its empty
    // text.
    tap(QStringLiteral("chip-ready"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("online-orders-list-empty")); }));
    EXPECT_EQ(shownText(QStringLiteral("online-orders-list-empty")), l.opsNoOrders());
}

TEST_F(OnlineOrdersTest, MoreThanAHundredOrdersReadOnWithShowMore)
{
    // With pages of 100, these 120 orders make two: o1 to o100, then o101 to o120.
    for (int i = 1; i <= 120; ++i)
        store.orders.push_back(anOrder("o" + std::to_string(i), "pending"));
    open<app::OnlineOrdersScreen>();
    ASSERT_TRUE(loaded());
    // The page's rows past the first slice follow at later turns of the event loop.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("order-WEB-o100")) != nullptr; }));
    // find() also returns hidden widgets, so a null here means the row was not built at all, not
    // merely that it is out of view.
    EXPECT_FALSE(find(QStringLiteral("order-WEB-o101")));
    tap(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("order-WEB-o120")) != nullptr; }));
    EXPECT_EQ(lastRequestTo(QStringLiteral("online-orders")).queryItem(QStringLiteral("page")),
              QStringLiteral("2"));
    // The second page holds the remaining 20 orders and is the last, so there is nothing more to
    // offer.
    EXPECT_FALSE(shown(QStringLiteral("load-more")));
}

TEST_F(OnlineOrdersTest, TheServerDecidesWhichButtonsAnOrderShows)
{
    // The step buttons follow "actions" and the collect button follows "can_collect",
    // independently of each other: the last case gets "order-deliver" from the first and
    // "order-collect" from the second.
    const struct {
        const char* name;
        Json actions;    // null: no "actions" key at all
        Json canCollect; // null: no "can_collect" key
        std::vector<QString> buttons;
    } cases[] = {
        {"no actions key", nullptr, nullptr, {}},
        {"empty actions", Json::array(), false, {}},
        {"two steps", {"confirm", "reject"}, nullptr, {"order-confirm", "order-reject"}},
        {"collectable", {"deliver"}, true, {"order-deliver", "order-collect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status is the same in every case, so a difference in buttons can come from nothing
        // but the two keys set below.
        store.orders = Json::array({anOrder("o1", "ready")});
        store.orders[0]["actions"] = c.actions; // null: the fake leaves the key out
        store.orders[0]["can_collect"] = c.canCollect;
        openOrder("o1");
        EXPECT_EQ(orderButtons(), c.buttons);
        // A null does not compare equal to true, so a missing key and a false both expect the
        // collect button to be absent.
        EXPECT_EQ(shown(QStringLiteral("order-collect")), c.canCollect == true);
        // The whole page stack goes before the next case, so that lookups by name cannot meet the
        // widgets of the order just checked.
        delete app::PageStack::of(find(QStringLiteral("online-order")));
    }
}

TEST_F(OnlineOrdersTest, ANullYesOrNoIsOffAndMoneyThatDoesNotReadShowsTheProblem)
{
    Json order = anOrder("o1", "ready");
    order["actions"] = {"deliver"};
    order["can_collect"] = nullptr;
    // The answer is given by hand for one request, because the fake store drops a null
    // "can_collect" and the screen would never receive the null itself.
    server.fault(FakeAnswer::json(200, {{"data", order}}), orderPath("o1"), 1);
    openOrder("o1");
    EXPECT_EQ(orderButtons(), std::vector<QString>{QStringLiteral("order-deliver")});
    delete app::PageStack::of(find(QStringLiteral("online-order")));

    // The right amount in the wrong form: a text where whole minor units are expected. The screen
    // must refuse the order instead of reading the total as zero.
    order["total"] = "25.00";
    server.fault(FakeAnswer::json(200, {{"data", order}}), orderPath("o1"), 1);
    openOrder("o1");
    EXPECT_TRUE(shown(QStringLiteral("manager-problem")));
    EXPECT_FALSE(shown(QStringLiteral("order-total"))) << "never shown as nothing owed";
}

TEST_F(OnlineOrdersTest, CashGivenSetsTenderedAndTheChangeWhileOtherMethodsSendTheTotalOnly)
{
    // The order owes 2500. Cash of 30.00 is sent as 3000 and leaves 3000 - 2500 = 500, so 5.00 is
    // given back. Cash of 20.00 is below the total; 2500 goes out as tendered and no change is
    // announced. For the other methods the text is not even read, so "not a number" does no harm.
    const struct {
        int method;
        const char* typed;
        Json tendered; // null: no "tendered" key
        const char* change;
    } cases[] = {
        {0, "30.00", 3000, "Change to give: 5.00"},
        {0, "20.00", 2500, ""},
        {1, "99.00", nullptr, ""},
        {2, "not a number", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        store.orders = Json::array({anOrder("o1", "out_for_delivery")});
        openOrder("o1");
        openCollect();
        EXPECT_EQ(inDialog<QLineEdit>(QStringLiteral("collect-amount"))->text(),
                  QStringLiteral("25.00"));
        // Each case collects on the same path, so a new request shows as a rise over this count,
        // not as a fixed number.
        const qsizetype before = requestsTo(orderPath("o1", "collect"));
        collectWith(c.method, QString::fromLatin1(c.typed));
        ASSERT_TRUE(waitFor([&] { return requestsTo(orderPath("o1", "collect")) > before; }));
        ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("order-collected")); }));
        const Json body = lastRequestTo(orderPath("o1", "collect")).jsonBody();
        // The method's name is copied from the body itself and so is not checked here. What is
        // checked is that there is exactly one payment, that its amount is the total and not the
        // amount typed, and that it has no further keys.
        EXPECT_EQ(body["payments"],
                  Json::array({{{"method", body["payments"][0]["method"]}, {"amount", 2500}}}));
        EXPECT_EQ(body.contains("tendered"), !c.tendered.is_null());
        if (!c.tendered.is_null())
            EXPECT_EQ(body["tendered"], c.tendered);
        EXPECT_EQ(snack(), QString::fromLatin1(c.change));
        // A message left standing would be read by the next case: the "Change to give: 5.00" of
        // the first would fail the second, which expects none.
        app::SnackBar::of(&window.window())->dismiss();
        delete app::PageStack::of(find(QStringLiteral("online-order")));
    }
}

TEST_F(OnlineOrdersTest, UnreadableCashGivenIsRefusedInPlace)
{
    store.orders = Json::array({anOrder("o1", "out_for_delivery")});
    openOrder("o1");
    // Method 0, since the typed amount matters for cash; with another method the same text would
    // go through.
    collectWith(0, QStringLiteral("twenty"));
    auto* error = inDialog<app::ErrorText>(QStringLiteral("collect-amount-error"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), l.amountInvalid());
    EXPECT_TRUE(inDialog(QStringLiteral("collect-save"))) << "the dialog stays";
    EXPECT_EQ(requestsTo(orderPath("o1", "collect")), 0);
}

TEST_F(OnlineOrdersTest, AReasonIsAskedForRejectAndACancelledQuestionSendsNothing)
{
    store.orders = Json::array({anOrder("o1", "pending")});
    openOrder("o1");
    tap(QStringLiteral("order-reject"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("ask-text")) != nullptr; }));
    // Closes the question as a cancel does. The events are run afterwards so that a request
    // wrongly started by it would have its chance to go out before the count.
    topDialog()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsTo(orderPath("o1", "reject")), 0);

    tap(QStringLiteral("order-reject"));
    ASSERT_TRUE(waitFor([] { return inDialog(QStringLiteral("ask-text")) != nullptr; }));
    typeInto(QStringLiteral("ask-text"), QStringLiteral("Out of stock"));
    press(QStringLiteral("ask-confirm"));
    // Only the beginning is compared, as the state line may go on after the status.
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("order-state")).startsWith(l.opsStatusRejected());
    }));
    EXPECT_EQ(lastRequestTo(orderPath("o1", "reject")).jsonBody(),
              Json({{"reason", "Out of stock"}}));
}

TEST_F(OnlineOrdersTest, AStepTheServerTookAsksTheWaitingCountAgainAtOnce)
{
    store.orders = Json::array({anOrder("o1", "pending")});
    // Plays the part of the badge: listening is what makes the provider ask for the count. The
    // subscription is kept in a variable so that it lasts through the step, and the callback is
    // empty because the test looks at the requests alone.
    const app::Subscription badge = providers.listen(app::pendingOrdersProvider, [] {});
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("online-orders/pending")) == 1; }));
    openOrder("o1");
    tap(QStringLiteral("order-confirm"));
    ASSERT_TRUE(waitFor([&] { return requestsTo(orderPath("o1", "confirm")) == 1; }));
    EXPECT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("online-orders/pending")) == 2; }))
        << "the badge follows the person's own step, not 30 seconds later";
}

TEST_F(OnlineOrdersTest, EveryButtonIsDisabledWhileAStepRuns)
{
    store.orders = Json::array({anOrder("o1", "ready")});
    openOrder("o1");
    ASSERT_EQ(orderButtons(),
              (std::vector<QString>{"order-dispatch", "order-cancel", "order-collect"}));
    // The held answer keeps the step running until releaseHeld(), which gives the test a stretch
    // of time in which to look at the buttons.
    server.fault(FakeAnswer::json(200, {{"data", Json::object()}}).held(),
                 orderPath("o1", "dispatch"), 1);
    tap(QStringLiteral("order-dispatch"));
    // The request must have arrived before the buttons are checked, or they might be seen before
    // the step began.
    ASSERT_TRUE(waitFor([&] { return requestsTo(orderPath("o1", "dispatch")) == 1; }));
    for (const QString& name : orderButtons())
        EXPECT_FALSE(enabled(name)) << name.toStdString();
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return enabled(QStringLiteral("order-collect")); }));
    EXPECT_TRUE(enabled(QStringLiteral("order-cancel")));
}

TEST_F(OnlineOrdersTest, ACollectionWhoseAnswerWasLostIsRetriedUnderTheSameId)
{
    store.orders = Json::array({anOrder("o1", "out_for_delivery")});
    openOrder("o1");
    // Counted after the order has loaded, so any rise means that the screen read it again.
    const qsizetype reads = requestsTo(orderPath("o1"));
    // Every answer lost, the HTTP client's own resend of a dropped request included.
    server.fault(FakeAnswer::drop(), orderPath("o1", "collect"));
    // The first try. It gets no answer, so the screen cannot know whether the payment was recorded
    // and reads the order again.
    collectWith(0, QStringLiteral("25.00"));
    ASSERT_TRUE(waitFor([&] { return requestsTo(orderPath("o1")) > reads; }))
        << "an unanswered collection reloads the order";
    ASSERT_TRUE(loaded());
    // This fault was set without a number of times, so it would go on dropping the second try as
    // well.
    server.clearFaults();

    collectWith(0, QStringLiteral("25.00"));
    ASSERT_TRUE(waitFor([&] { return shown(QStringLiteral("order-collected")); }));
    const auto sent = server.requestsTo(orderPath("o1", "collect"));
    // At least two and not exactly two, because the HTTP client may have resent the dropped
    // request by itself.
    ASSERT_GE(sent.size(), 2);
    // The id has to survive the reload and a newly filled dialog; a fresh id would let the server
    // take the second try for another payment.
    EXPECT_EQ(sent.front().jsonBody()["id"], sent.back().jsonBody()["id"]);
    EXPECT_EQ(store.collections.size(), 1u);
}

TEST_F(OnlineOrdersTest, AServerActionTravelsAsOneSegmentAndDotsAreRefused)
{
    store.orders = Json::array({anOrder("o1", "pending")});
    // Two names that would change the path if joined to it as they are: ".." means one level up in
    // a URL, and "a/b" would make two segments.
    store.orders[0]["actions"] = {"..", "a/b"};
    openOrder("o1");
    const qsizetype before = server.requests().size();
    tap(QStringLiteral("order-.."));
    ASSERT_TRUE(waitFor([&] { return !snack().isEmpty(); }));
    EXPECT_EQ(server.requests().size(), before) << "nothing is sent for \"..\"";

    tap(QStringLiteral("order-a/b"));
    // Stops at the first new request, so the last one recorded is the step itself and not a read
    // that follows it.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() > before; }));
    // The slash inside the name travels as %2F, which keeps "a/b" a single segment after the
    // order's id.
    EXPECT_TRUE(server.requests().back().path.endsWith(QStringLiteral("/online-orders/o1/a%2Fb")));
}

} // namespace
} // namespace pos::test
