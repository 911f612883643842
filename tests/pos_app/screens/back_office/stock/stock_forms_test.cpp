// The new-transfer and receive-delivery forms against the fake server: the locations they start
// on, what they send, what they refuse, and the mends of their writes and their drop-downs.
#include "pos_app/screens/back_office/stock/new_transfer_screen.h"
#include "pos_app/screens/back_office/stock/receive_delivery_screen.h"
#include "tests/pos_app/screens/back_office/stock/stock_fixture.h"

namespace pos::test {
namespace {

// Opens a form on a page stack, scans codes into it, presses its buttons and checks both sides:
// what the form shows and what the fake server received. Answers can be dropped, held or refused
// through stock and server, which lets a test look at a form between a write and its answer.
// Changes to the catalogue's lists come before the form is opened, since it loads them then. A
// saved or sent transfer closes its form, while the delivery form stays open after recording and
// empties its lines.
class StockFormsTest : public StockTest {
protected:
    void openTransfer()
    {
        open(new app::NewTransferScreen(providers));
        ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("new-transfer-form")); }));
    }
    void openDelivery()
    {
        open(new app::ReceiveDeliveryScreen(providers));
        ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("receive-form")); }));
    }
    // The id behind the current choice. A box with nothing chosen has index -1 and gives nullopt,
    // which keeps "no choice" apart from an entry whose id is empty.
    std::optional<QString> chosen(const QString& key) const
    {
        QComboBox* box = choice(key);
        if (!box || box->currentIndex() < 0)
            return std::nullopt;
        return box->currentData().toString();
    }
    void scanAll(const QStringList& codes)
    {
        for (const QString& code : codes)
            typeScan(code);
    }
    // Waits until the editor has this many lines, counted by their quantity buttons. Lines are not
    // scans: the same code scanned twice is one line with quantity 2. The editor must already be
    // on the page, as it is used without a null check.
    bool linesShown(qsizetype count)
    {
        return waitFor([&] {
            return window.find<QWidget>(QStringLiteral("scanned-lines"))
                       ->findChildren<QAbstractButton*>(
                           QRegularExpression(QStringLiteral("^line-.*-quantity$")))
                       .size() == count;
        });
    }
    // The newest request to the path, so a test that saves more than once reads its latest write.
    // At least one request must have been made.
    Json lastBody(const QString& path) const { return server.requestsTo(path).back().jsonBody(); }
    QString buttonText(const QString& key) const
    {
        return window.find<QAbstractButton>(key)->text();
    }
};

TEST_F(StockFormsTest, BothFormsStartOnTheTillsLocationWhenItCanBeChosen)
{
    struct Case {
        const char* name;
        Json location; // the device value; null for none
        std::optional<QString> preselected;
    };
    // Whatever keeps the stored location from being used, the form falls back to loc-1, the first
    // active place in the fixture's list.
    const Case cases[] = {
        {"the till's location active", {{"id", "loc-2"}}, QStringLiteral("loc-2")},
        {"the till's location closed", {{"id", "loc-3"}}, QStringLiteral("loc-1")},
        {"a location the server does not have", {{"id", "loc-9"}}, QStringLiteral("loc-1")},
        {"a location without an id", Json::object(), QStringLiteral("loc-1")},
        {"no location stored", nullptr, QStringLiteral("loc-1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so "none stored" has to remove what the case before it
        // left there.
        if (c.location.is_null())
            awaitTask(app::DeviceValueAccess::removeValue(db(), "location"));
        else
            setTillLocation(c.location);
        openTransfer();
        EXPECT_EQ(chosen(QStringLiteral("transfer-from")), c.preselected);
        EXPECT_EQ(chosen(QStringLiteral("transfer-to")), std::nullopt);
        // Reads preselected without a check, which holds because every case names an id. A case
        // that expects no choice would need this line guarded.
        EXPECT_EQ(choice(QStringLiteral("transfer-to"))->findData(*c.preselected), -1)
            << "To never offers From";
        openDelivery();
        EXPECT_EQ(chosen(QStringLiteral("receive-location")), c.preselected);
        EXPECT_EQ(chosen(QStringLiteral("receive-supplier")), std::nullopt);
        EXPECT_EQ(choice(QStringLiteral("receive-location"))->findData(QStringLiteral("loc-3")), -1)
            << "a closed location is not offered";
    }
}

TEST_F(StockFormsTest, WithNoActiveLocationNothingIsChosenAndSavingIsRefused)
{
    // Closed before the form opens, so that it finds no place to start on.
    for (Json& place : catalogue.locations)
        place["is_active"] = false;
    openTransfer();
    EXPECT_EQ(chosen(QStringLiteral("transfer-from")), std::nullopt);
    // With a line in the form, the refusal can't be put down to an empty list; the places are what
    // is missing.
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    window.click(QStringLiteral("transfer-save-draft"));
    EXPECT_EQ(errorText(QStringLiteral("transfer-error")), l.transferChoosePlaces());
    EXPECT_EQ(posts(QStringLiteral("transfers")), 0);
}

TEST_F(StockFormsTest, ATransferSumsEachVariantInUnitsAndADeliverySendsEachCodeAsCounted)
{
    // Both codes belong to v1 and the pack holds 12. The transfer adds them up as 2 x 1 + 1 x 12 =
    // 14.000 in a single item, while the delivery sends 2.000 of one barcode and 1.000 of the
    // other and leaves the conversion to the server.
    openTransfer();
    choose(QStringLiteral("transfer-to"), QStringLiteral("loc-2"));
    window.find<QLineEdit>(QStringLiteral("transfer-note"))->setText(QStringLiteral("   "));
    scanAll({QStringLiteral("590123"), QStringLiteral("590123"), QStringLiteral("590999")});
    ASSERT_TRUE(linesShown(2));
    window.click(QStringLiteral("transfer-save-draft"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.transferDraftDone(QStringLiteral("101")); }));
    // The whole body is compared, so a note key or a second item for v1 would fail here.
    EXPECT_EQ(lastBody(QStringLiteral("transfers")),
              Json({{"from_location_id", "loc-1"},
                    {"to_location_id", "loc-2"},
                    {"items", {{{"variant_id", "v1"}, {"quantity", "14.000"}}}}}))
        << "a blank note is left out";
    // The form was the first page of its stack, so closing it leaves no page at all.
    EXPECT_EQ(stack->depth(), 0) << "the form closed";

    openDelivery();
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    window.find<QLineEdit>(QStringLiteral("receive-reference"))->setText(QStringLiteral(" "));
    scanAll({QStringLiteral("590123"), QStringLiteral("590123"), QStringLiteral("590999")});
    ASSERT_TRUE(linesShown(2));
    // The button counts the two lines, not the three scans.
    EXPECT_EQ(buttonText(QStringLiteral("receive-record")), l.receiveButton(2));
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("delivery-done-ok")); }));
    EXPECT_EQ(lastBody(QStringLiteral("goods-receipts")),
              Json({{"supplier_id", "sup-1"},
                    {"location_id", "loc-1"},
                    {"items",
                     {{{"barcode", "590123"}, {"quantity", "2.000"}},
                      {{"barcode", "590999"}, {"quantity", "1.000"}}}}}))
        << "a blank reference is left out";
    // The server turned the pack into 12 units: 2 + 12 = 14.000. The draft saved earlier from
    // loc-1 took nothing out of its stock.
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "14.000");
    auto* text = inDialog<app::ThemedText>(QStringLiteral("delivery-done-text"));
    EXPECT_EQ(text->text(),
              l.receiveDoneHelp({.count = 2, .location = QStringLiteral("Main street")}));
    press(QStringLiteral("delivery-done-ok"));
    settle();
    EXPECT_TRUE(linesShown(0));
    EXPECT_EQ(buttonText(QStringLiteral("receive-record")), l.receiveButton(0));
    EXPECT_EQ(buttonText(QStringLiteral("receive-record")),
              QStringLiteral("Record delivery (0 lines)"));
    EXPECT_FALSE(window.enabled(QStringLiteral("receive-record")));
    EXPECT_EQ(chosen(QStringLiteral("receive-supplier")), QStringLiteral("sup-1")) << "kept";
    typeScan(QStringLiteral("590123"));
    EXPECT_TRUE(linesShown(1)) << "at once, from the cache";
    // The code was scanned five times, twice in the transfer form and three times in the delivery
    // form. Only the first scan in each form asked the server.
    EXPECT_EQ(lookups(QStringLiteral("590123")), 2) << "one per form";
}

// The strip counts as 0.333 of a unit. Three make 0.999, and 2.5 make 0.8325, which is cut to
// 0.832 where rounding half up would give 0.833.
TEST_F(StockFormsTest, PacksOfAThirdAreMultipliedAndCutToThreeDecimals)
{
    struct Case {
        const char* packs;
        const char* units;
    };
    for (const Case c : {Case{"3", "0.999"}, Case{"2.5", "0.832"}}) {
        SCOPED_TRACE(c.packs);
        openTransfer();
        choose(QStringLiteral("transfer-to"), QStringLiteral("loc-2"));
        typeScan(QStringLiteral("4009"));
        ASSERT_TRUE(linesShown(1));
        window.click(QStringLiteral("line-4009-quantity"));
        typeInto(QStringLiteral("line-quantity"), QString::fromLatin1(c.packs));
        press(QStringLiteral("quantity-ok"));
        window.click(QStringLiteral("transfer-save-draft"));
        ASSERT_TRUE(waitFor([&] { return stack->depth() == 0; }));
        EXPECT_EQ(lastBody(QStringLiteral("transfers"))["items"][0]["quantity"], c.units);
    }
}

TEST_F(StockFormsTest, WithoutSuppliersTheDeliveryWarnsAndIsRefused)
{
    catalogue.suppliers = Json::array();
    openDelivery();
    EXPECT_EQ(errorText(QStringLiteral("receive-no-suppliers")), l.noSuppliers());
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    // One line takes the singular wording; the button reads "0 lines" when the form is empty.
    EXPECT_EQ(buttonText(QStringLiteral("receive-record")),
              QStringLiteral("Record delivery (1 line)"));
    window.click(QStringLiteral("receive-record"));
    EXPECT_EQ(errorText(QStringLiteral("receive-error")), l.receiveChooseSupplier());
    EXPECT_EQ(posts(QStringLiteral("goods-receipts")), 0);
}

// Mended: "To" kept an id that it no longer offered, and the transfer went to where it left.
TEST_F(StockFormsTest, AFromChosenAsTheToLeavesNoToAndSavingIsRefused)
{
    openTransfer();
    choose(QStringLiteral("transfer-to"), QStringLiteral("loc-2"));
    // Taking loc-2 as From removes it from the places To offers. To must end up with no choice at
    // all, not move on to another place the user never picked.
    choose(QStringLiteral("transfer-from"), QStringLiteral("loc-2"));
    EXPECT_EQ(chosen(QStringLiteral("transfer-to")), std::nullopt);
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    window.click(QStringLiteral("transfer-save-send"));
    EXPECT_EQ(errorText(QStringLiteral("transfer-error")), l.transferChoosePlaces());
    EXPECT_EQ(posts(QStringLiteral("transfers")), 0);
}

// Mended: a focused drop-down took a wedge scan's digits as a search and chose another place.
TEST_F(StockFormsTest, AWedgeScanWithADropDownFocusedIsAScanAndChoosesNothing)
{
    openDelivery();
    QComboBox* location = choice(QStringLiteral("receive-location"));
    // The focus has to be on the drop-down and the keys have to go through the window; typeScan
    // would move the focus to the scan field first. The code's first digit matters too: a search
    // by typed keys would find "5th Avenue" for 5 and leave loc-1.
    location->setFocus();
    ASSERT_TRUE(location->hasFocus());
    wedgeScan(QStringLiteral("590123"));
    EXPECT_EQ(chosen(QStringLiteral("receive-location")), QStringLiteral("loc-1"));
    EXPECT_TRUE(linesShown(1));
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    EXPECT_TRUE(scanField()->hasFocus()) << "a choice gives the focus back to the scan field";
}

// Mended: a delivery the server took but whose answer was lost was recorded again.
TEST_F(StockFormsTest, ADeliveryWhoseAnswerWasLostIsRecordedOnceWhenSentAgain)
{
    openDelivery();
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    scanAll({QStringLiteral("590123"), QStringLiteral("590123")});
    ASSERT_TRUE(linesShown(1));
    // The server still carries out the write and only its answer goes missing, so the form can't
    // tell whether the delivery was recorded. It has to say so and keep the lines for another try.
    stock.dropAnswers = true;
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("receive-error")).isEmpty(); }));
    EXPECT_EQ(errorText(QStringLiteral("receive-error")), l.managerMaybeRecorded());
    EXPECT_TRUE(linesShown(1)) << "the lines stay";
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "2.000") << "the server took it";
    stock.dropAnswers = false;
    // Sending again must end in the same receipt: one in the list and stock still at 2.000, where
    // a second one would make it 4.000.
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("delivery-done-ok")); }));
    EXPECT_EQ(catalogue.goodsReceipts.size(), 1u);
    EXPECT_EQ(catalogue.stockOf("v1", "loc-1"), "2.000");
    const auto tries = server.requestsTo(QStringLiteral("goods-receipts"));
    ASSERT_GE(tries.size(), 2);
    // Checked on its own because two missing headers would compare as equal in the loop below.
    EXPECT_TRUE(tries[0].header("Idempotency-Key").has_value());
    // The number of tries is left open above two, but each must carry the key of the first, by
    // which the repeats are known as one delivery.
    for (const RecordedRequest& again : tries)
        EXPECT_EQ(again.header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
    press(QStringLiteral("delivery-done-ok"));
    settle();

    // The supplier stays chosen after a recorded delivery, so one line is enough to make the next
    // one ready to send.
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("delivery-done-ok")); }));
    EXPECT_EQ(catalogue.goodsReceipts.size(), 2u) << "the next delivery has a key of its own";
}

// Mended: F5 rebuilt a form that held scanned lines without a question, and while a delivery
// was being recorded it took its confirmation away.
TEST_F(StockFormsTest, RefreshingAFormWithTypedLinesAsksFirstAndNeverWhileItsWriteRuns)
{
    const auto refresh = [&] {
        QTest::keyClick(scanField(), Qt::Key_F5);
        QCoreApplication::processEvents();
    };
    // Empty while no question is open, so it can be polled in waitFor.
    const auto question = [&] {
        auto* text = inDialog<app::ThemedText>(QStringLiteral("confirm-question"));
        return text ? text->text() : QString();
    };
    openDelivery();
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    scanAll({QStringLiteral("590123"), QStringLiteral("590999")});
    ASSERT_TRUE(linesShown(2));
    // Taken once the form has loaded, as the mark for a reload: Keep must leave this count alone,
    // and Discard must raise it.
    const qsizetype loads = server.requestsTo(QStringLiteral("suppliers")).size();
    refresh();
    ASSERT_TRUE(waitFor([&] { return !question().isEmpty(); }));
    EXPECT_EQ(question(), l.managerDiscardLines());
    EXPECT_EQ(inDialog<QAbstractButton>(QStringLiteral("confirm-cancel"))->text(),
              l.managerKeepLines());
    press(QStringLiteral("confirm-cancel"));
    settle();
    EXPECT_TRUE(linesShown(2)) << "Keep keeps every line";
    EXPECT_EQ(server.requestsTo(QStringLiteral("suppliers")).size(), loads);

    // Holding the answer keeps the write open. Waiting for the POST to arrive makes sure that F5
    // is pressed while the delivery is being recorded and not before.
    stock.holdAnswers = true;
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return posts(QStringLiteral("goods-receipts")) == 1; }));
    refresh();
    EXPECT_EQ(topDialog(), nullptr) << "nothing asked, nothing reloaded while recording";
    releaseHeldAnswers();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("delivery-done-ok")); }));
    press(QStringLiteral("delivery-done-ok"));
    settle();

    scanAll({QStringLiteral("590123")});
    ASSERT_TRUE(linesShown(1));
    refresh();
    ASSERT_TRUE(waitFor([&] { return !question().isEmpty(); }));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(
        waitFor([&] { return server.requestsTo(QStringLiteral("suppliers")).size() > loads; }));
    // The rebuilt form has to be up before its lines are counted, because linesShown expects the
    // editor to be there.
    ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("receive-form")); }));
    EXPECT_TRUE(linesShown(0)) << "discarded";
}

// Back from a form holding typed lines asks as F5 does; Keep stays with every line, Discard
// leaves the page.
TEST_F(StockFormsTest, GoingBackFromAFormWithTypedLinesAsksFirst)
{
    // An empty page underneath gives Back somewhere to go, so depth 2 means the form stayed and
    // depth 1 that it left.
    open(new QWidget);
    stack->push(new app::ReceiveDeliveryScreen(providers));
    ASSERT_TRUE(waitFor([&] { return window.find(QStringLiteral("receive-form")); }));
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    scanAll({QStringLiteral("590123")});
    ASSERT_TRUE(linesShown(1));
    const auto asked = [&] { return inDialog(QStringLiteral("confirm-question")) != nullptr; };

    // back() returns true although the form is still there: the question has taken the request
    // over, and the answer to it decides whether the page goes.
    EXPECT_TRUE(stack->back());
    ASSERT_TRUE(waitFor(asked));
    press(QStringLiteral("confirm-cancel"));
    settle();
    EXPECT_EQ(stack->depth(), 2);
    EXPECT_TRUE(linesShown(1)) << "Keep keeps the line";

    EXPECT_TRUE(stack->back());
    ASSERT_TRUE(waitFor(asked));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return stack->depth() == 1; })) << "Discard goes back";
}

// Mended: a scan taken while the delivery was being recorded was emptied with the lines.
TEST_F(StockFormsTest, ABusyFormTakesNoScan)
{
    openDelivery();
    choose(QStringLiteral("receive-supplier"), QStringLiteral("sup-1"));
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    stock.holdAnswers = true;
    window.click(QStringLiteral("receive-record"));
    ASSERT_TRUE(waitFor([&] { return posts(QStringLiteral("goods-receipts")) == 1; }));
    EXPECT_FALSE(window.enabled(QStringLiteral("receive-record")));
    EXPECT_FALSE(scanField()->isEnabled());
    // Two routes, as a disabled scan field alone would stop only typed codes; the till's scanners
    // don't pass through the field. No lookup may start by either of them.
    hardwareScan(QStringLiteral("590999"));
    typeScan(QStringLiteral("590999"));
    EXPECT_EQ(lookups(QStringLiteral("590999")), 0);
    releaseHeldAnswers();
    ASSERT_TRUE(waitFor([&] { return inDialog(QStringLiteral("delivery-done-ok")); }));
    press(QStringLiteral("delivery-done-ok"));
    settle();
    EXPECT_TRUE(linesShown(0));
    EXPECT_TRUE(scanField()->isEnabled());
    // Asks the window which widget holds its focus, which Qt remembers even while the window is
    // not the active one. The field was disabled during the write, so the form has to hand the
    // focus back.
    EXPECT_EQ(window.window().focusWidget(), scanField());
}

// Mended: "Save and send" after a refused send made a second transfer of the same lines.
TEST_F(StockFormsTest, ATransferSavedButNotSentIsOnlySentOnTheNextTry)
{
    openTransfer();
    choose(QStringLiteral("transfer-to"), QStringLiteral("loc-2"));
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    // Only the send is refused, and only once: the draft itself is created as tr-new-1, and the
    // next try can go through.
    server.fault(FakeAnswer::error(422, "invalid_transfer_status"),
                 QStringLiteral("transfers/tr-new-1/send"), 1);
    window.click(QStringLiteral("transfer-save-send"));
    ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("transfer-error")).isEmpty(); }));
    // Only the start is compared, since the reason for the refusal follows it.
    EXPECT_TRUE(
        errorText(QStringLiteral("transfer-error"))
            .startsWith(QStringLiteral("Transfer 101 was saved as a draft but not sent: ")));
    // The next try sends the draft the server already holds, so a change made in the form now
    // would not be part of it.
    EXPECT_FALSE(window.enabled(QStringLiteral("transfer-from"))) << "the saved draft is frozen";
    EXPECT_FALSE(scanField()->isEnabled());
    EXPECT_TRUE(window.enabled(QStringLiteral("transfer-save-send")));

    window.click(QStringLiteral("transfer-save-send"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.transferSentDone(QStringLiteral("101")); }));
    // Sends go to a path of their own, so this counts created transfers: both clicks together made
    // one.
    EXPECT_EQ(posts(QStringLiteral("transfers")), 1);
    EXPECT_EQ(catalogue.transfers.back()["status"], "sent");
    EXPECT_EQ(stack->depth(), 0);
}

TEST_F(StockFormsTest, ASavedDraftWhoseSendWasRefusedClosesAsADraft)
{
    openTransfer();
    choose(QStringLiteral("transfer-to"), QStringLiteral("loc-2"));
    typeScan(QStringLiteral("590123"));
    ASSERT_TRUE(linesShown(1));
    server.fault(FakeAnswer::error(403, "forbidden"), QStringLiteral("transfers/tr-new-1/send"), 1);
    window.click(QStringLiteral("transfer-save-send"));
    ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("transfer-error")).isEmpty(); }));
    // The draft is already on the server, so this click has nothing left to write. It closes with
    // the usual draft message, and the count of created transfers stays at 1.
    window.click(QStringLiteral("transfer-save-draft"));
    ASSERT_TRUE(waitFor([&] { return snack() == l.transferDraftDone(QStringLiteral("101")); }));
    EXPECT_EQ(posts(QStringLiteral("transfers")), 1);
    EXPECT_EQ(catalogue.transfers.back()["status"], "draft");
}

} // namespace
} // namespace pos::test
