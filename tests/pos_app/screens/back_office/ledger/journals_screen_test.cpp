// The journal entries against the fake server: reversed entries and reversals, the sides of
// the lines, what a closed entry is made of, the reverse question, an entry the list cannot
// read, reading on past 100, and the layout work of a long journal.
#include "pos_app/l10n/app_localizations.h"
#include "pos_app/screens/back_office/kit/row_list.h"
#include "pos_app/screens/back_office/ledger/journals_screen.h"
#include "pos_app/screens/common/page_frame.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"

#include <QEvent>

#include <map>
#include <string>
#include <vector>

namespace pos::test {
namespace {

using Shown = app::ManagerLoaderBase::Shown;

// Every test here starts from three entries: JE-1 takes 50.00 in sales into the bank, JE-2 pays
// 12.00 of rent, and JE-3 is what reversing JE-2 adds. The tests open the screen, wait for its
// loader, and then find widgets by names built from an entry's number, such as
// "journal-JE-1-lines". One test leaves the server out and fills a JournalList directly, to count
// its layout work. Requests name an entry by its id ("je-1"), widgets by its number ("JE-1").
class JournalsScreenTest : public LedgerTest {
protected:
    JournalsScreenTest()
    {
        // Amounts are whole minor units: 5000 here is the "50.00" the first test reads on the
        // credit line. Each entry's debits equal its credits.
        ledger.post("2024-03-01", "Takings",
                    Json::array({{{"account_id", "acc-bank"}, {"debit", 5000}, {"credit", 0}},
                                 {{"account_id", "acc-sales"}, {"debit", 0}, {"credit", 5000}}}));
        ledger.post("2024-03-02", "Rent paid",
                    Json::array({{{"account_id", "acc-rent"}, {"debit", 1200}, {"credit", 0}},
                                 {{"account_id", "acc-bank"}, {"debit", 0}, {"credit", 1200}}}));
        // The id follows the order of posting, so the rent entry must stay the second one posted.
        // This call leaves two entries that cannot be reversed: the marked original and its
        // reversal.
        ledger.reverse("je-2", "Paid twice");
    }
};

TEST_F(JournalsScreenTest, ReversedEntriesAndReversalsOfferNoReverse)
{
    auto* screen = open(new app::JournalsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    // One entry of each kind: a plain one, one that was reversed, and the reversal itself. Of the
    // three, just the plain one may offer the button.
    const struct {
        const char* number;
        const char* subtitle;
        bool reversible;
    } cases[] = {
        {"JE-1", "2024-03-01", true},
        {"JE-2", "2024-03-02 · reversed", false},
        {"JE-3", "2024-03-02", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString row = QStringLiteral("journal-") + c.number;
        EXPECT_EQ(shownText(row + "-subtitle"), QString::fromUtf8(c.subtitle));
        EXPECT_FALSE(find(row + "-lines")->isVisible()) << "closed at first";
        EXPECT_FALSE(find(row + "-line-1")) << "its lines made when first opened";
        // The lines must be looked for before this click and the button after it: the click is
        // what makes an entry's contents, so a missing button on a closed entry would prove
        // nothing.
        click(row);
        EXPECT_TRUE(find(row + "-lines")->isVisible());
        EXPECT_EQ(find(QStringLiteral("journal-reverse-") + c.number) != nullptr, c.reversible);
    }
    EXPECT_EQ(shownText(QStringLiteral("journal-JE-1-line-1-subtitle")), QStringLiteral("Debit"));
    EXPECT_EQ(shownText(QStringLiteral("journal-JE-1-line-2-subtitle")), QStringLiteral("Credit"))
        << "a debit of 0 shows the credit";
    EXPECT_EQ(shownText(QStringLiteral("journal-JE-1-line-2-trailing")), QStringLiteral("50.00"));
    // The last request to the path is the load of this screen. Its page size is the 100 that the
    // test of reading on counts with.
    const auto query = server.requestsTo(QStringLiteral("accounting/journals")).back();
    EXPECT_EQ(query.queryItem(QStringLiteral("per_page")), QStringLiteral("100"));
}

TEST_F(JournalsScreenTest, AClosedEntryIsItsRowAndTheBoxOfItsLinesWithNoListOfItsOwn)
{
    auto* screen = open(new app::JournalsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    QWidget* entry = find(QStringLiteral("journal-JE-1-entry"));
    QWidget* row = find(QStringLiteral("journal-JE-1"));
    ASSERT_TRUE(entry && row);
    // A long journal makes thousands of entries: each costs a list's row and one widget more.
    EXPECT_EQ(row->parentWidget(), entry);
    // findChildren goes down through all levels, so the entry counts the row, what is in the row,
    // and the box. With 4 widgets inside the row the entry has 4 + 1 + 1 = 6, which is the row's
    // own count plus 2. A further wrapper or a layout widget in the entry would break the sum.
    EXPECT_EQ(entry->findChildren<QWidget*>().size(), row->findChildren<QWidget*>().size() + 2)
        << "the row, its parts and the closed box of the lines";
    EXPECT_TRUE(entry->findChildren<app::RowList*>().empty());
    click(QStringLiteral("journal-JE-1"));
    EXPECT_EQ(entry->findChildren<app::RowList*>().size(), 1) << "its lines, once opened";
    click(QStringLiteral("journal-JE-1"));
    EXPECT_FALSE(find(QStringLiteral("journal-JE-1-lines"))->isVisible()) << "closed again";
}

// An entry places its row and its lines itself: opened, the lines stand under the row at the
// entry's width and the entries after it move down; closed, it is its row again.
TEST_F(JournalsScreenTest, AnOpenedEntryHasItsLinesUnderItsRowAndPushesTheNextOneDown)
{
    auto* screen = open(new app::JournalsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    // The test takes the first two entries as they come and does not rely on which journals they
    // show, so the order of the list may change without breaking it.
    const auto entries = find(QStringLiteral("journals"))->findChildren<app::JournalEntryView*>();
    ASSERT_GE(entries.size(), 2);
    app::JournalEntryView* first = entries[0];
    app::JournalEntryView* next = entries[1];
    // Cuts the six characters of "-entry": "journal-JE-1-entry" becomes "journal-JE-1", the name
    // of the row and the start of the names of the lines.
    const QString key = first->objectName().chopped(int(qstrlen("-entry")));
    QWidget* row = find(key);
    ASSERT_TRUE(row && row->parentWidget() == first);
    // Positions are taken in the screen's coordinates, so that both entries are measured from the
    // same origin.
    const auto top = [&](QWidget* w) { return w->mapTo(screen, QPoint()).y(); };
    // Must be read before the first click: it is the mark for both waits, the one for the move
    // down and the one for the return.
    const int closedNext = top(next);
    EXPECT_EQ(first->height(), row->height());

    click(key);
    QWidget* lines = find(key + QStringLiteral("-lines"));
    // The next entry moves when the layout has run, which may be after the click returns. The
    // sizes below are read once this has been seen, or they could be those of the closed entry.
    ASSERT_TRUE(waitFor([&] { return top(next) > closedNext; }));
    // The expected rectangle borrows the box's own height, so this line checks the position and
    // the width. The height is checked by the lines that follow.
    EXPECT_EQ(lines->geometry(), QRect(0, row->height(), first->width(), lines->height()));
    EXPECT_GT(lines->height(), 0);
    EXPECT_EQ(first->height(), row->height() + lines->height());
    // The next entry starts exactly where the opened one ends, with no gap and no overlap.
    EXPECT_EQ(top(next), top(first) + first->height());
    QWidget* lastLine = find(key + QStringLiteral("-line-2"));
    ASSERT_TRUE(lastLine && lastLine->isVisible());
    // Maps the bottom edge of the last line into the entry. A box that was too low for its content
    // would put that edge below the entry's end.
    EXPECT_LE(lastLine->mapTo(first, QPoint(0, lastLine->height())).y(), first->height())
        << "the lines are not cut";

    click(key);
    ASSERT_TRUE(waitFor([&] { return top(next) == closedNext; }));
    EXPECT_EQ(first->height(), row->height());
}

// A journal that makes all its entries costs the same for each entry, however many came before:
// each entry and its parts are moved, resized and asked to lay out again a bounded number of times,
// not once more for every slice of entries added after them.
TEST_F(JournalsScreenTest, ALongJournalIsLaidOutWithWorkInProportionToItsEntries)
{
    // Installed on the application, this filter sees the events of every object in the main
    // thread, so entries that do not exist yet need no filter of their own.
    struct Counted : QObject {
        int layoutEvents = 0;
        bool eventFilter(QObject* object, QEvent* event) override
        {
            const QEvent::Type type = event->type();
            // The name prefix limits the count to the entries and their named parts. The list, the
            // scrolled body and the window also get such events, but they are left out.
            if (object->objectName().startsWith(QStringLiteral("journal-")) &&
                (type == QEvent::Resize || type == QEvent::Move || type == QEvent::LayoutRequest))
                ++layoutEvents;
            // The event goes on to its receiver. Returning true would swallow the layout events
            // and stop the work that is being measured.
            return false;
        }
    };
    const app::AppLocalizations l = app::AppLocalizations::of(&window.window());
    // A map keeps its elements in place while others are added, so the address given to
    // installEventFilter stays valid. The counter is a QObject, which cannot be copied, and
    // operator[] makes it in place.
    std::map<int, Counted> counted;
    // Each a slice longer than the one before; all make every entry, the longest is as long as
    // such a journal gets.
    constexpr int slice = static_cast<int>(app::SlicedColumn::sliceSize);
    constexpr int most = static_cast<int>(app::SlicedColumn::madeInSightAbove);
    // Three lengths give two differences, each the cost of one more slice. Were a slice 20 and the
    // most 200, the lengths would be 160, 180 and 200.
    constexpr int counts[] = {most - 2 * slice, most - slice, most};
    // The first journal shown pays for what is made once for all: it is counted again after it.
    for (const int count : {counts[0], counts[0], counts[1], counts[2]}) {
        SCOPED_TRACE(count);
        // Throws away the count of the first run, so that the second run of the same length starts
        // from zero. For the other lengths there is nothing to erase.
        counted.erase(count);
        auto* list = new app::JournalList(l, {});
        QWidget* body = window.hold(app::scrolledBody(list));
        std::vector<app::JournalEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({.id = "je-" + std::to_string(i),
                               .number = QStringLiteral("JE-%1").arg(i),
                               .memo = QStringLiteral("Takings %1").arg(i),
                               .date = QStringLiteral("2024-03-01"),
                               .total = 5000});
        // Installed after the empty list and the entries are made, so the count covers the filling
        // and its layout, not the setup.
        qApp->installEventFilter(&counted[count]);
        list->append(l, entries);
        // The slices after the first are made from the event loop, so the loop must turn until the
        // list says it is done.
        while (list->filling())
            QCoreApplication::processEvents();
        // One more turn delivers the layout requests the last slice left behind, while the filter
        // still counts them.
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&counted[count]);
        // Shows that the whole journal was made. If the list held entries back, the counts would
        // not be comparable.
        ASSERT_EQ(list->madeCount(), std::size_t(count));
        QWidget* last = find(QStringLiteral("journal-JE-%1-entry").arg(count - 1));
        ASSERT_TRUE(last);
        // A widget that was never placed stays at 0, so a position below the top shows the layout
        // really ran and was not merely put off past the count.
        EXPECT_GT(last->mapTo(list, QPoint()).y(), 0) << "laid out";
        EXPECT_GT(last->height(), 0);
        // The next run uses the same names from JE-0 on, so this journal must be gone before find
        // looks for them.
        delete body;
    }
    // The last slice added costs at most a tenth more than the one before it.
    const int before = counted[counts[1]].layoutEvents - counted[counts[0]].layoutEvents;
    const int last = counted[counts[2]].layoutEvents - counted[counts[1]].layoutEvents;
    // Without this the limit below would hold as 0 <= 0 if the filter matched nothing, for example
    // after a change of the names.
    EXPECT_GT(before, 0);
    // The tenth is kept in whole numbers: with 200 events before, 220 pass (2200 <= 2200) and 221
    // do not (2210 > 2200). Work that grew with the entries already there would make the last
    // slice dearer.
    EXPECT_LE(10 * last, 11 * before);
}

TEST_F(JournalsScreenTest, ABlankReasonSendsNothingAndAGivenOneReversesOnce)
{
    auto* screen = open(new app::JournalsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    click(QStringLiteral("journal-JE-1"));
    click(QStringLiteral("journal-reverse-JE-1"));
    typeInto(QStringLiteral("ask-text"), QStringLiteral("   "));
    press(QStringLiteral("ask-confirm"));
    QCoreApplication::processEvents();
    // Nothing will arrive that could be waited for, so the count is read after a turn of the event
    // loop.
    EXPECT_EQ(requests("POST", "accounting/journals/je-1/reverse"), 0);

    // The fake server now keeps back its answer to a write until releaseHeld, which gives the test
    // time to look at the button while the request is under way.
    ledger.holdWrites = true;
    auto* reverse = find<QAbstractButton>(QStringLiteral("journal-reverse-JE-1"));
    reverse->click();
    typeInto(QStringLiteral("ask-text"), QStringLiteral(" Wrong day "));
    press(QStringLiteral("ask-confirm"));
    ASSERT_TRUE(waitFor([&] { return requests("POST", "accounting/journals/je-1/reverse") == 1; }));
    EXPECT_FALSE(reverse->isEnabled()) << "held while the reverse runs";
    // The spaces around the typed " Wrong day " are gone in the body. The same trimming would make
    // the three spaces above an empty reason.
    EXPECT_EQ(lastBody(QStringLiteral("accounting/journals/je-1/reverse")),
              Json({{"reason", "Wrong day"}}));
    server.releaseHeld();
    // The subtitle comes from the entry as reversed, so this waits for the screen to take up the
    // change after the answer is let go.
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("journal-JE-1-subtitle")) ==
            QStringLiteral("2024-03-01 · reversed");
    }));
}

TEST_F(JournalsScreenTest, WithoutTheRightToManageThereIsNoNewEntryAndNoReverse)
{
    auto* screen = open(new app::JournalsScreen(providers, false));
    ASSERT_TRUE(loaded(screen));
    click(QStringLiteral("journal-JE-1"));
    // Proves that the entry is open. The missing reverse button is then due to the missing right
    // and not to a closed entry.
    EXPECT_TRUE(find(QStringLiteral("journal-JE-1-line-1")));
    EXPECT_FALSE(find(QStringLiteral("journal-reverse-JE-1")));
    EXPECT_FALSE(find(QStringLiteral("journal-new")));
}

TEST_F(JournalsScreenTest, AnAmountThatIsNoNumberFailsTheLoad)
{
    const struct {
        const char* field;
        bool onLine;
    } cases[] = {{"total", false}, {"debit", true}, {"credit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // A copy is spoilt, so the ledger stays whole and each case starts from good entries with
        // one bad field.
        Json entries = ledger.journals;
        Json& spoilt = c.onLine ? entries[0]["lines"][0] : entries[0];
        // In the credit case the line becomes debit 0 and credit "abc", so the bad amount is on
        // the side that counts. In the debit case the 0 is overwritten at once.
        if (c.onLine)
            spoilt["debit"] = 0;
        spoilt[c.field] = "abc";
        // The answer is a 200 with a well-formed list, so what fails is the reading of the amount
        // and not the request.
        server.fault(FakeAnswer::json(200, {{"data", entries}}),
                     QStringLiteral("accounting/journals"), 1);
        auto* screen = new app::JournalsScreen(providers, true);
        open(screen);
        EXPECT_TRUE(loaded(screen, Shown::problem));
        // Takes the screen away before the next case, which opens another one with the same names.
        delete stack;
    }
}

TEST_F(JournalsScreenTest, TheListReadsOnWhileTheServerHasMore)
{
    // Drops the three entries of the constructor, so that exactly 130 remain: a page of 100 and a
    // second one of 30.
    ledger.journals = Json::array();
    for (int i = 0; i < 130; ++i)
        ledger.post("2024-03-01", "Takings " + std::to_string(i),
                    Json::array({{{"account_id", "acc-bank"}, {"debit", 100}, {"credit", 0}},
                                 {{"account_id", "acc-sales"}, {"debit", 0}, {"credit", 100}}}));
    auto* screen = open(new app::JournalsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    const auto shownEntries = [&] {
        return find(QStringLiteral("journals"))->findChildren<app::JournalEntryView*>().size();
    };
    // A page of entries is made in slices, the first at once.
    EXPECT_GE(shownEntries(), 1);
    // Waits until every slice of the first page is made. The count must stop at 100, as the next
    // page is not asked for before the click.
    ASSERT_TRUE(waitFor([&] { return shownEntries() == 100; }));
    auto* more = find<QWidget>(QStringLiteral("load-more"));
    ASSERT_TRUE(more && more->isVisible());
    click(QStringLiteral("load-more"));
    ASSERT_TRUE(waitFor([&] { return shownEntries() == 130; }));
    // The button is still there but hidden, since 100 + 30 is everything the server has.
    EXPECT_FALSE(find<QWidget>(QStringLiteral("load-more"))->isVisible());
    EXPECT_EQ(server.requestsTo(QStringLiteral("accounting/journals"))
                  .back()
                  .queryItem(QStringLiteral("page")),
              QStringLiteral("2"));
}

} // namespace
} // namespace pos::test
