// The accounting periods against the fake server: the range it starts on, the question before
// a close, the server's refusal, the dates kept over a reload, and reopening.
#include "pos_app/screens/back_office/ledger/ledger_dates.h"
#include "pos_app/screens/back_office/ledger/periods_screen.h"
#include "tests/pos_app/screens/back_office/ledger/ledger_fixture.h"

#include <QLineEdit>

namespace pos::test {
namespace {

using Shown = app::ManagerLoaderBase::Shown;

// The clock stands in March 2024 and January is already closed, so February is the month the
// screen proposes. The tests press the buttons for closing and reopening, answer the question that
// follows, and compare what was sent with what the fields and rows show afterwards. Rows and their
// buttons are named by the period's id, so "p-1" has the button "period-reopen-p-1".
class PeriodsScreenTest : public LedgerTest {
protected:
    PeriodsScreenTest()
    {
        today(QDate(2024, 3, 15));
        ledger.periods = Json::array({{{"id", "p-1"},
                                       {"name", "January 2024"},
                                       {"starts_on", "2024-01-01"},
                                       {"ends_on", "2024-01-31"},
                                       {"status", "closed"}}});
    }
    // Reads the date field's own text, which holds the day in the form the server is sent.
    QString field(const char* key) { return find<QLineEdit>(QString::fromLatin1(key))->text(); }
};

TEST_F(PeriodsScreenTest, TheRangeStartsOnTheCalendarMonthBeforeToday)
{
    // The cases cover a leap February, the step back over the new year from the middle and from
    // the first day of January, and a 31st whose previous month is shorter. From 2023-03-31 the
    // range is 2023-02-01 to 2023-02-28.
    const struct {
        QDate today;
        const char* from;
        const char* to;
    } cases[] = {
        {{2024, 3, 15}, "2024-02-01", "2024-02-29"},
        {{2025, 1, 10}, "2024-12-01", "2024-12-31"},
        {{2025, 1, 1}, "2024-12-01", "2024-12-31"},
        {{2023, 3, 31}, "2023-02-01", "2023-02-28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The clock must be set before the screen is made, since the range is what the screen
        // starts with.
        today(c.today);
        open(new app::PeriodsScreen(providers, true));
        // Read without waiting for the list: the fields do not depend on its load.
        EXPECT_EQ(field("period-from"), QString::fromLatin1(c.from));
        EXPECT_EQ(field("period-to"), QString::fromLatin1(c.to));
        delete stack;
    }
}

TEST_F(PeriodsScreenTest, ACloseIsAskedFirstAndTheDatesStayAfterIt)
{
    auto* screen = open(new app::PeriodsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    click(QStringLiteral("period-close"));
    ASSERT_TRUE(topDialog());
    press(QStringLiteral("confirm-cancel"));
    QCoreApplication::processEvents();
    // The question alone must send nothing, so the count is still zero and the close further down
    // can be waited for as the first.
    EXPECT_EQ(requests("POST", "accounting/periods/close"), 0) << "a cancelled question";

    // Keeps the close unanswered, so that the disabled button can be seen and pressed again.
    ledger.holdWrites = true;
    click(QStringLiteral("period-close"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(waitFor([&] { return requests("POST", "accounting/periods/close") == 1; }));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("period-close"))->isEnabled());
    // A disabled button ignores click(), so no second question comes up and no second close can be
    // sent.
    click(QStringLiteral("period-close"));
    EXPECT_FALSE(topDialog()) << "a held close asks nothing more";
    server.releaseHeld();
    // The new period has the id "period-1" and the row's prefix is "period-", hence the doubled
    // name.
    ASSERT_TRUE(waitFor([&] { return find(QStringLiteral("period-period-1")) != nullptr; }));
    EXPECT_EQ(lastBody(QStringLiteral("accounting/periods/close")),
              Json({{"starts_on", "2024-02-01"}, {"ends_on", "2024-02-29"}}));
    // The range does not move on to another month after the close and the reload of the list.
    EXPECT_EQ(field("period-from"), QStringLiteral("2024-02-01"));
    EXPECT_EQ(field("period-to"), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(find(QStringLiteral("period-reopen-period-1")));
}

TEST_F(PeriodsScreenTest, AFromDateAfterTheToDateIsSentAndTheRefusalShown)
{
    auto* screen = open(new app::PeriodsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    // Changes the first day alone. The last day keeps its starting value of 2024-02-29, so the
    // range now runs backwards.
    pick(QStringLiteral("period-from"), QDate(2024, 3, 10));
    ASSERT_EQ(field("period-from"), QStringLiteral("2024-03-10"));
    click(QStringLiteral("period-close"));
    press(QStringLiteral("confirm-yes"));
    ASSERT_TRUE(
        waitFor([&] { return snack() == QStringLiteral("The last day comes before the first."); }));
    // The backward range was sent as it stood: the screen leaves the judgement to the server and
    // shows its message.
    EXPECT_EQ(lastBody(QStringLiteral("accounting/periods/close")),
              Json({{"starts_on", "2024-03-10"}, {"ends_on", "2024-02-29"}}));
    // The picked date survives the refusal, so it can be corrected instead of entered again.
    EXPECT_EQ(field("period-from"), QStringLiteral("2024-03-10"));
}

TEST_F(PeriodsScreenTest, TheFieldsStayWhileTheListFails)
{
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("accounting/periods"), 1);
    auto* screen = open(new app::PeriodsScreen(providers, true));
    ASSERT_TRUE(loaded(screen, Shown::problem));
    // The fields and the help text stand outside the part that the loader replaces with its
    // problem.
    EXPECT_TRUE(find<QWidget>(QStringLiteral("period-close"))->isVisible());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("periods-help"))->isVisible());
}

TEST_F(PeriodsScreenTest, ReopeningAsksWhyAndABlankAnswerSendsNothing)
{
    auto* screen = open(new app::PeriodsScreen(providers, true));
    ASSERT_TRUE(loaded(screen));
    EXPECT_EQ(shownText(QStringLiteral("period-p-1-subtitle")),
              QStringLiteral("2024-01-01 \u2013 2024-01-31"));
    click(QStringLiteral("period-reopen-p-1"));
    typeInto(QStringLiteral("ask-text"), QStringLiteral("  "));
    press(QStringLiteral("ask-confirm"));
    QCoreApplication::processEvents();
    // Two spaces count as no reason. The period is still closed, so the same button can be pressed
    // again for the real answer.
    EXPECT_EQ(requests("POST", "accounting/periods/p-1/reopen"), 0);
    click(QStringLiteral("period-reopen-p-1"));
    typeInto(QStringLiteral("ask-text"), QStringLiteral("A late invoice"));
    press(QStringLiteral("ask-confirm"));
    // The row turns to "Open" once the server has accepted the reason, which also means the
    // request looked at next has been recorded.
    ASSERT_TRUE(waitFor([&] {
        return shownText(QStringLiteral("period-p-1-trailing")) == QStringLiteral("Open");
    }));
    EXPECT_EQ(lastBody(QStringLiteral("accounting/periods/p-1/reopen")),
              Json({{"reason", "A late invoice"}}));
}

TEST_F(PeriodsScreenTest, WithoutTheRightToManageThereAreNoFieldsAndNoReopen)
{
    auto* screen = open(new app::PeriodsScreen(providers, false));
    ASSERT_TRUE(loaded(screen));
    EXPECT_FALSE(find(QStringLiteral("period-close")));
    EXPECT_FALSE(find(QStringLiteral("period-reopen-p-1")));
    // The list is loaded and shows the period with its state, so the missing buttons are due to
    // the right and not to an empty page.
    EXPECT_EQ(shownText(QStringLiteral("period-p-1-trailing")), QStringLiteral("Closed"));
}

} // namespace
} // namespace pos::test
