// The transfers list and the transfer detail against the fake server: the chips, the rows, the
// steps of a draft and of a transfer on its way, and what a refused or unanswered step leaves.
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/stock/transfers_screen.h"
#include "pos_app/screens/back_office/stock/transfer_detail_screen.h"
#include "pos_app/screens/back_office/stock/transfer_texts.h"
#include "tests/pos_app/screens/back_office/stock/stock_fixture.h"

namespace pos::test {
namespace {

// Takes the transfers list and the transfer detail through their steps on a page stack, with
// transfers placed in the fake catalogue before the list opens. Loads are told apart by the
// loader's name, which ends in a number that rises with each chip pressed or step completed:
// "transfers-sent-0" is followed by "transfers-draft-1". Coming back to the list reads it again
// under the same name, so those tests compare the number of requests before and after the pop. The
// last test needs no window and checks the route text alone.
class TransfersScreenTest : public StockTest {
protected:
    static Json transfer(const char* id, int number, const char* status, const char* from = "loc-1",
                         const char* to = "loc-2")
    {
        // The items have one pair of braces more than an object needs, which makes them a list
        // holding one object.
        return {
            {"id", id},
            {"number", number},
            {"from_location_id", from},
            {"to_location_id", to},
            {"status", status},
            {"note", "Top shelf"},
            {"items",
             {{{"variant_id", "v1"}, {"label", "Ibuprofen – 200 mg"}, {"quantity", "14.000"}}}}};
    }
    // Does not promise that the list has loaded; a test waits for that with loaderShown.
    void openList()
    {
        open(new app::TransfersScreen(providers));
        settle();
    }
    // The titles of the rows shown, in order; or the empty text.
    QString listed()
    {
        // The empty text comes first, so a test can compare one string whether or not there are
        // rows.
        if (auto empty = window.text(QStringLiteral("transfers-empty")))
            return *empty;
        QStringList titles;
        auto* list = window.find<QWidget>(QStringLiteral("transfers"));
        // The hyphen before "title" in the pattern keeps out names such as "transfer-t1-subtitle".
        // Joining the titles lets one comparison cover both their number and their order.
        for (auto* title : list->findChildren<app::ThemedText*>(
                 QRegularExpression(QStringLiteral("^transfer-.*-title$"))))
            titles << plain(title->text());
        return titles.join(QStringLiteral(" | "));
    }
    qsizetype listReads() const { return server.requestsTo(QStringLiteral("transfers")).size(); }
    // The search gives null until a loader of that name exists, so the wait covers both its
    // creation and its load. A loader showing anything other than its content, such as a failure,
    // does not count.
    bool loaderShown(const QString& key)
    {
        return waitFor([&] {
            auto* loader = window.find<app::ManagerLoaderBase>(key);
            return loader && loader->shown() == app::ManagerLoaderBase::Shown::content;
        });
    }
};

TEST_F(TransfersScreenTest, TheListOpensOnTheWayAndEachChipLoadsItsStatusAgain)
{
    catalogue.transfers = {transfer("t1", 1, "draft"), transfer("t2", 2, "cancelled")};
    openList();
    // The list opens on the sent transfers. A draft and a cancelled one are both outside that, so
    // the empty text shows.
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-sent-0")));
    EXPECT_EQ(listed(), l.transfersEmpty()) << "drafts only";
    EXPECT_TRUE(window.find<QAbstractButton>(QStringLiteral("chip-sent"))->isChecked());

    window.click(QStringLiteral("chip-draft"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-draft-1")));
    EXPECT_EQ(listed(), QStringLiteral("1: Main street → Warehouse"));
    EXPECT_EQ(window.text(QStringLiteral("transfer-t1-subtitle")), l.transferStatusDraft());
    window.click(QStringLiteral("chip-received"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-received-2")));
    EXPECT_EQ(listed(), l.transfersEmpty());
    window.click(QStringLiteral("chip-all"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-all-3")));
    EXPECT_EQ(listed(), QStringLiteral("1: Main street → Warehouse | 2: Main street → Warehouse"));
    EXPECT_EQ(window.text(QStringLiteral("transfer-t2-subtitle")), l.transferStatusCancelled())
        << "cancelled only under All";
    // Pressing the chip already chosen changes no filter, yet the number goes from 3 to 4: it
    // serves as a reload.
    window.click(QStringLiteral("chip-all"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-all-4"))) << "the chosen chip loads again";
    // All is asked for by leaving the status out, not by a value of its own.
    const auto asked = server.requestsTo(QStringLiteral("transfers"));
    EXPECT_EQ(asked.front().query, QStringLiteral("page=1&status=sent"));
    EXPECT_EQ(asked.back().query, QStringLiteral("page=1"));
}

TEST_F(TransfersScreenTest, AnUnknownStatusAndAnUnknownLocationAreShownAsTheServerSentThem)
{
    // Json::array makes the list explicit: a single value in plain braces may be taken as that
    // value itself instead of a list of one.
    catalogue.transfers = Json::array({transfer("t1", 7, "on_hold", "loc-1", "loc-77")});
    openList();
    window.click(QStringLiteral("chip-all"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-all-1")));
    EXPECT_EQ(listed(), QStringLiteral("7: Main street → loc-77"));
    EXPECT_EQ(window.text(QStringLiteral("transfer-t1-subtitle")), QStringLiteral("on_hold"));
    QTest::mouseClick(window.find<QWidget>(QStringLiteral("transfer-t1")), Qt::LeftButton);
    ASSERT_TRUE(loaderShown(QStringLiteral("transfer-load-0")));
    EXPECT_EQ(window.text(QStringLiteral("transfer-status")), QStringLiteral("on_hold"));
    // With a status the screen does not know, no step is offered: the buttons are absent, not just
    // disabled.
    for (const char* key : {"transfer-send", "transfer-cancel", "transfer-receive"})
        EXPECT_FALSE(window.find(QString::fromLatin1(key))) << key;
}

TEST_F(TransfersScreenTest, ASentDraftShowsOnTheWayAndItsReceiveAndTheListLoadsOnReturn)
{
    catalogue.transfers = Json::array({transfer("t1", 1, "draft")});
    openList();
    window.click(QStringLiteral("chip-draft"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-draft-1")));
    QTest::mouseClick(window.find<QWidget>(QStringLiteral("transfer-t1")), Qt::LeftButton);
    ASSERT_TRUE(loaderShown(QStringLiteral("transfer-load-0")));
    EXPECT_EQ(figure(QStringLiteral("transfer-route")),
              QStringLiteral("1: Main street → Warehouse"));
    EXPECT_EQ(window.text(QStringLiteral("transfer-note")), QStringLiteral("Top shelf"));
    EXPECT_EQ(figure(QStringLiteral("transfer-item-0-trailing")), QStringLiteral("14"));

    // Each question's buttons name its step and keeping the transfer; the focus starts on
    // keeping it. Kept, then dismissed: nothing is sent.
    const auto buttonText = [](const char* key) {
        return inDialog<QAbstractButton>(QString::fromLatin1(key))->text();
    };
    window.click(QStringLiteral("transfer-send"));
    ASSERT_TRUE(inDialog(QStringLiteral("confirm-yes")));
    EXPECT_EQ(buttonText("confirm-yes"), l.transferSend());
    EXPECT_EQ(buttonText("confirm-cancel"), l.confirmNotYet());
    press(QStringLiteral("confirm-cancel"));
    window.click(QStringLiteral("transfer-cancel"));
    ASSERT_TRUE(inDialog(QStringLiteral("confirm-yes")));
    EXPECT_EQ(buttonText("confirm-yes"), l.transferCancel());
    EXPECT_EQ(buttonText("confirm-cancel"), l.confirmKeepIt());
    EXPECT_EQ(topDialog()->focusWidget(), inDialog(QStringLiteral("confirm-cancel")));
    // Rejecting the dialog is what the Escape key does, the second way to leave the question
    // without an answer.
    topDialog()->reject();
    settle();
    // The sum is zero only if neither step was sent.
    EXPECT_EQ(posts(QStringLiteral("transfers/t1/send")) +
                  posts(QStringLiteral("transfers/t1/cancel")),
              0);

    window.click(QStringLiteral("transfer-send"));
    press(QStringLiteral("confirm-yes"));
    // The detail loads again after the step, so its loader's number goes from 0 to 1, and the
    // status and buttons come from that new load.
    ASSERT_TRUE(loaderShown(QStringLiteral("transfer-load-1")));
    EXPECT_EQ(window.text(QStringLiteral("transfer-status")), l.transferStatusSent());
    EXPECT_TRUE(window.shown(QStringLiteral("transfer-receive")));
    EXPECT_FALSE(window.find(QStringLiteral("transfer-send")));

    // The refusal must leave the page as it was: the error shown, the button usable, and the
    // loader still number 1, where a reload would have made it 2.
    server.fault(FakeAnswer::error(422, "invalid_transfer_status"),
                 QStringLiteral("transfers/t1/receive"), 1);
    window.click(QStringLiteral("transfer-receive"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return !errorText(QStringLiteral("transfer-error")).isEmpty(); }));
    EXPECT_TRUE(window.enabled(QStringLiteral("transfer-receive"))) << "usable again";
    EXPECT_TRUE(window.find(QStringLiteral("transfer-load-1"))) << "nothing reloaded";

    const qsizetype reads = listReads();
    stack->pop();
    // The list is still on drafts and t1 has been sent, so the fresh read finds none. Both
    // conditions are needed: the first shows that a request went out, the second that its answer
    // is on the page.
    ASSERT_TRUE(waitFor([&] { return listReads() > reads && listed() == l.transfersEmpty(); }));
    EXPECT_TRUE(window.find(QStringLiteral("transfers-draft-1"))) << "read again in place";
}

TEST_F(TransfersScreenTest,
       ARunningStepDisablesItsButtonsAndAStepEndingAfterTheDetailClosedIsDropped)
{
    catalogue.transfers = Json::array({transfer("t1", 1, "draft")});
    openList();
    stack->push(new app::TransferDetailScreen(providers, "t1"));
    ASSERT_TRUE(loaderShown(QStringLiteral("transfer-load-0")));
    // The held answer keeps the step running until releaseHeldAnswers, which gives the test time
    // to look at the buttons and close the page.
    server.fault(FakeAnswer::json(200, {{"data", transfer("t1", 1, "sent")}}).held(),
                 QStringLiteral("transfers/t1/send"), 1);
    window.click(QStringLiteral("transfer-send"));
    press(QStringLiteral("confirm-yes"));
    // Waits until the request has reached the server, so the buttons are checked while the step is
    // truly under way.
    ASSERT_TRUE(waitFor([&] { return posts(QStringLiteral("transfers/t1/send")) == 1; }));
    EXPECT_FALSE(window.enabled(QStringLiteral("transfer-send")));
    EXPECT_FALSE(window.enabled(QStringLiteral("transfer-cancel")));
    stack->pop();
    // Lets the closed detail go before the answer is released; the other way round the answer
    // would reach a page still open.
    settle();
    releaseHeldAnswers();
    settle();
    // The late answer neither opens a page nor closes the list left on the stack.
    EXPECT_EQ(stack->depth(), 1);
}

TEST_F(TransfersScreenTest, MoreTransfersThanAPageEndWithTheNote)
{
    // One transfer to a page and two sent ones leave the second on page 2. The list shows the
    // first page only and the note tells that there are more.
    catalogue.pageSize = 1;
    catalogue.transfers = {transfer("t1", 1, "sent"), transfer("t2", 2, "sent")};
    openList();
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-sent-0")));
    EXPECT_EQ(listed(), QStringLiteral("1: Main street → Warehouse"));
    EXPECT_EQ(window.text(QStringLiteral("transfers-more")), l.transfersMore());
}

TEST_F(TransfersScreenTest, ReturningFromANewTransferLoadsTheListAgain)
{
    openList();
    ASSERT_TRUE(loaderShown(QStringLiteral("transfers-sent-0")));
    window.click(QStringLiteral("transfer-new"));
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_EQ(stack->top()->objectName(), QStringLiteral("new-transfer"));
    // Counted just before the pop, so only a read caused by the return can raise it. Nothing was
    // saved on the new transfer's page; the list loads again all the same.
    const qsizetype reads = listReads();
    stack->pop();
    EXPECT_TRUE(waitFor([&] { return listReads() > reads; }));
}

// Mended: right to left, a name written left to right took the arrow into its own run and
// turned it round, so "Main Street ← Warehouse" read as a transfer to Main Street.
TEST(TransferRouteText, EachValueStandsInARunOfItsOwnSoTheArrowFollowsTheSentence)
{
    const app::TransferInfo transfer{"t1", "7", "loc-1", "loc-9", "sent", std::nullopt, {}};
    // "loc-9" is not among the places, so its id stands in the route where a name would.
    const std::vector<app::Place> places{{"loc-1", "Main Street", "store", true}};
    // U+2068 opens a run that takes its direction from its own first strong letter and U+2069
    // closes it. The arrow, %3, stands outside these runs and so follows the direction of the
    // sentence.
    const QString isolates = QStringLiteral("\u2068%1\u2069: \u2068%2\u2069 %3 \u2068%4\u2069");
    struct Case {
        const char* language;
        const char* arrow;
    };
    // Arabic and Urdu read from right to left: the origin stands at the right and the arrow has to
    // point left to lead to the destination.
    for (const Case c : {Case{"en", "\u2192"}, Case{"ar", "\u2190"}, Case{"ur", "\u2190"}}) {
        SCOPED_TRACE(c.language);
        const auto l = app::lookupAppLocalizations(QLocale(QString::fromLatin1(c.language)));
        EXPECT_EQ(app::transferRouteText(l, transfer, places),
                  isolates.arg(QStringLiteral("7"), QStringLiteral("Main Street"),
                               QString::fromUtf8(c.arrow), QStringLiteral("loc-9")));
    }
}

} // namespace
} // namespace pos::test
