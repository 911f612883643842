// The till status banner by the sync status, and the sync problems section over the real
// outbox: titles, subtitles, order, its one action and its failures.
#include "pos_app/shell/till_status_screens.h"
#include "tests/pos_app/screens/screen_fixture.h"

#include <QDateTime>
#include <QVariantAnimation>
#include <gmock/gmock.h>

namespace pos::test {
namespace {

using namespace std::chrono_literals;
using app::SyncStatus;
using app::TillBanner;
using app::TillStatus;

// The till's offline time and the outcome of the last run are separate inputs: with failedOffline
// false, a status can carry hours offline although the server was just reached.
SyncStatus offlineFor(std::chrono::milliseconds offline, bool failedOffline = true)
{
    SyncStatus status;
    status.offline = failedOffline;
    // Creates the till status in place, which also lets callers write through status.till->
    // without checking it. The limit keeps its default, which the banner texts below show as 72
    // hours.
    status.till.emplace().offline = offline;
    return status;
}

// Pins the order of the banners: the offline limit comes before a suspect clock, and the offline
// notice before a list read in part. The first two use the error tone, the others the tertiary
// one.
TEST(TillStatusBanner, ShowsTheFirstRestrictionThatApplies)
{
    EnglishLocale locale;
    const auto l = english();
    // Eighty hours exceed the default 72 and the clock is suspect too, so only the order of the
    // checks decides which text appears.
    SyncStatus overAndSuspect = offlineFor(80h);
    overAndSuspect.till->clockSuspect = "jump_back";
    SyncStatus suspectOnline = offlineFor(0ms, false);
    suspectOnline.till->clockSuspect = "jump_back";
    // The ten minutes show that hours are cut, not rounded up: 30 h 10 min reads as 30 h, just as
    // 5 h 59 min reads as 5 h in the table.
    SyncStatus ownLimit = offlineFor(30h + 10min);
    ownLimit.till->limit = 48h;
    SyncStatus listCut = offlineFor(0ms, false);
    listCut.listCut = true;
    SyncStatus listCutOffline = offlineFor(5h);
    listCutOffline.listCut = true;
    struct Case {
        const char* name;
        SyncStatus status;
        std::optional<TillBanner> banner;
    };
    // The cases also mark the edges. At exactly 72 h the limit already applies, 40 min is too
    // short for a notice, and 5 h gives none when the last run reached the server. Without a till
    // status there is no banner even while offline.
    const Case cases[] = {
        {"no till status",
         [] {
             SyncStatus none;
             none.offline = true;
             return none;
         }(),
         std::nullopt},
        {"5 h 59 min of 72", offlineFor(5h + 59min),
         TillBanner{"Offline for 5 h. Selling stops after 72 h without a sync.",
                    TillBanner::Tone::tertiary}},
        {"the till's own limit", ownLimit,
         TillBanner{"Offline for 30 h. Selling stops after 48 h without a sync.",
                    TillBanner::Tone::tertiary}},
        {"40 min", offlineFor(40min), std::nullopt},
        {"5 h but the last run reached the server", offlineFor(5h, false), std::nullopt},
        {"over the limit and clock suspect", overAndSuspect,
         TillBanner{l.tillOfflineLimit(), TillBanner::Tone::error}},
        {"exactly at the limit", offlineFor(72h),
         TillBanner{l.tillOfflineLimit(), TillBanner::Tone::error}},
        {"clock suspect online", suspectOnline,
         TillBanner{l.tillClockSuspect(), TillBanner::Tone::error}},
        {"a list read in part", listCut,
         TillBanner{l.tillListReadInPart(), TillBanner::Tone::tertiary}},
        {"offline and a list read in part", listCutOffline,
         TillBanner{"Offline for 5 h. Selling stops after 72 h without a sync.",
                    TillBanner::Tone::tertiary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::tillBannerFor(l, c.status), c.banner);
    }
}

class TillStatusBannerTest : public StatusTest {};

TEST_F(TillStatusBannerTest, TakesNoSpaceWithoutTextAndFadesBetweenItsColours)
{
    ScreenWindow window({600, 200});
    auto* banner = window.hold(new app::TillStatusBanner(providers));
    EXPECT_FALSE(banner->isVisible());

    SyncStatus suspect = offlineFor(0ms, false);
    suspect.till->clockSuspect = "jump_back";
    setStatus(suspect);
    const auto& theme = app::themeOf(banner);
    ASSERT_TRUE(banner->isVisible());
    EXPECT_EQ(window.text("till-status-text"), l.tillClockSuspect());
    EXPECT_EQ(banner->backgroundColor(), theme.color(&app::ColorScheme::errorContainer));

    setStatus(offlineFor(6h));
    EXPECT_EQ(window.text("till-status-text"), l.tillOfflineFor({.hours = 6, .limit = 72}));
    // The animation has no name to look up, so it is found by type as the banner's child.
    auto* fade = banner->findChild<QVariantAnimation*>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->duration(), 200);
    // Text and colour change at different speeds: the new sentence is already there, while the
    // background still has the old colour at the start of the fade.
    EXPECT_EQ(banner->backgroundColor(), theme.color(&app::ColorScheme::errorContainer));
    // Moves the animation straight to its end, so the final colour is checked without waiting in
    // real time.
    fade->setCurrentTime(200);
    EXPECT_EQ(banner->backgroundColor(), theme.color(&app::ColorScheme::tertiaryContainer));

    // Twenty minutes offline is below what the banner reports, so it must hide again rather than
    // keep its last text.
    setStatus(offlineFor(20min));
    EXPECT_FALSE(banner->isVisible());
}

class SyncProblemsTest : public StateTest {
protected:
    // An outbox row as the pusher leaves it.
    void addRecord(const std::string& type, const std::string& state,
                   std::optional<std::string> lastCode = std::nullopt,
                   std::optional<std::int64_t> nextAttemptSeconds = std::nullopt,
                   const std::string& payload = "{}")
    {
        // The arguments are captured by value and the id is made before the task runs, giving
        // rec-1, rec-2 and so on. Every row gets the same occurred_at and device_time, so the
        // newest-first order in the tests cannot come from those times.
        awaitTask(db().run([=, id = "rec-" + std::to_string(++m_count)](app::SqliteConnection& c) {
            auto insert = c.prepare(
                "INSERT INTO outbox (record_id, type, activation_id, epoch, occurred_at, "
                "device_time, staff_id, payload, state, last_code, next_attempt_at) VALUES (?, ?, "
                "'act-1', 1, 1772359200, 1772359201, 'u1', ?, ?, ?, ?)");
            insert.bind(1, id).bind(2, type).bind(3, payload).bind(4, state);
            // A parameter that is not bound stays NULL in SQLite, which is how a row without a
            // code or a next attempt is written.
            if (lastCode)
                insert.bind(5, *lastCode);
            if (nextAttemptSeconds)
                insert.bind(6, *nextAttemptSeconds);
            insert.step();
        }));
    }
    // Reads title and subtitle pairs in the order findChildren meets the rows, which the tests
    // take as the order of the list. Both labels must exist in each row, as neither lookup is
    // checked.
    std::vector<std::pair<QString, QString>> rows()
    {
        std::vector<std::pair<QString, QString>> shown;
        for (QWidget* row : window.window().findChildren<QWidget*>("sync-problem-row")) {
            shown.emplace_back(row->findChild<app::ThemedText*>("sync-problem-title")->text(),
                               row->findChild<app::ThemedText*>("sync-problem-subtitle")->text());
        }
        return shown;
    }
    void showSection()
    {
        window.hold(new app::SyncProblems(providers));
        // The list is read asynchronously, and the verdict appears only once it has arrived. Tests
        // that expect an error or endless loading therefore build the section themselves instead
        // of waiting here.
        processEventsUntil([&] { return window.shown("sync-problems-verdict"); });
    }

    EnglishLocale locale;
    app::AppLocalizations l = english();
    // Members of this class are destroyed before those of its base, so the window is gone before
    // the providers its contents use.
    ScreenWindow window;

private:
    int m_count = 0;
};

// Off until the intermittent heap corruption in the sync controller's provider reads that this
// test reaches (one run in two) is found.
TEST_F(SyncProblemsTest, ListsHeldRefusedAndRetryingRecordsNewestFirst)
{
    const std::int64_t nextTry = 1772359500;
    // Numbers may be JSON strings or JSON numbers: "T1-000012" here and a bare 7 in the next row
    // must both reach the title.
    addRecord("sale.completed", "failed", std::nullopt, nextTry, R"({"number":"T1-000012"})");
    addRecord("shift.closed", "failed", std::nullopt, std::nullopt, R"({"number":7})");
    addRecord("held_sale.created", "review");
    addRecord("shift.opened", "rejected", "lot_expired");
    // An unknown type is its own title, and markup in it must appear as plain characters. The
    // unknown code falls back to the general reason.
    addRecord("<img src=x>", "rejected", "no_such_code");
    addRecord("cash.moved", "sent");
    addRecord("clock.changed", "pending");
    showSection();

    const QString dot = QStringLiteral(" \u00B7 ");
    // Built from the same second as the row and converted to local time, so the expected text
    // holds in whatever time zone the test runs.
    const QString time =
        QLocale(QStringLiteral("en"))
            .toString(QDateTime::fromSecsSinceEpoch(nextTry).time(), QLocale::ShortFormat);
    using Row = std::pair<QString, QString>;
    // Seven rows went in and five come out: sent and pending records are no problems. ElementsAre
    // also checks the order, which is the reverse of insertion. A retrying record without a next
    // attempt ends after "Retrying", with no dot.
    EXPECT_THAT(
        rows(),
        ::testing::ElementsAre(
            Row{"<img src=x>", "Refused" + dot + l.syncReasonUnknown()},
            Row{"Shift opened", "Refused" + dot + "This batch has expired and can't be sold."},
            Row{"Held sale", "Held for review" + dot + "The server could not apply this record."},
            Row{"Shift closed 7", "Retrying"},
            Row{"Sale T1-000012", "Retrying" + dot + "Next try " + time}));
    EXPECT_EQ(window.text("sync-problems-verdict"), l.syncProblemsNote());
    EXPECT_TRUE(window.shown("sync-check-again"));

    // Of the five rows, one is held and two are refused. Those three leave the list, so two
    // retrying rows remain and the button has nothing left to act on.
    window.click("sync-check-again");
    // Held and refused records go back to waiting; the retrying ones stay.
    processEventsUntil([&] { return rows().size() == 2; });
    EXPECT_FALSE(window.shown("sync-check-again"));
    EXPECT_EQ(window.text("sync-check-error"), std::nullopt);
}

TEST_F(SyncProblemsTest, ARecordSetAsideAsUnreadableIsShownHeldWithItsReason)
{
    // The state is "failed", which would normally read as retrying, but the code record_unreadable
    // makes it held. The payload is cut off in the middle of the JSON, so no number can be read
    // and the title is built with an empty one.
    addRecord("sale.completed", "failed", "record_unreadable", std::nullopt, R"({"sale_id":)");
    showSection();
    using Row = std::pair<QString, QString>;
    EXPECT_THAT(
        rows(),
        ::testing::ElementsAre(Row{l.recordSale(QString()),
                                   "Held for review \u00B7 " + l.syncReasonRecordUnreadable()}));
    EXPECT_FALSE(window.shown("sync-check-again")); // asking the server again cannot mend it
}

// A row set aside for a column that does not read once failed the whole list: the page showed
// the query's error and "Check again" was gone for the record held beside it.
TEST_F(SyncProblemsTest, ARowWithColumnsThatDoNotReadStandsBesideTheOthers)
{
    // The order of these calls matters, because the updates below address the rows by seq: 1 is
    // the held sale, 2 the sale and 3 the shift.
    addRecord("held_sale.created", "review");
    addRecord("sale.completed", "failed", "record_unreadable", std::nullopt,
              R"({"number":"T1-9"})");
    addRecord("shift.opened", "failed");
    awaitTask(db().run([](app::SqliteConnection& c) {
        c.exec("UPDATE outbox SET occurred_at = 'yesterday', device_time = 'x' WHERE seq = 2");
        // This row has no code of its own, so its unreadable next attempt alone must turn it from
        // retrying into held. The row before it already carries the code, and its intact payload
        // still supplies the number T1-9.
        c.exec("UPDATE outbox SET next_attempt_at = 'soon' WHERE seq = 3");
    }));
    window.hold(new app::SyncProblems(providers));
    // Waits for either outcome, so a list that fails ends the wait and the checks below report it,
    // instead of the test hanging on a verdict that never comes.
    processEventsUntil([&] {
        return window.shown("sync-problems-verdict") || window.text("sync-problems-error");
    });
    const QString held = "Held for review \u00B7 " + l.syncReasonRecordUnreadable();
    using Row = std::pair<QString, QString>;
    EXPECT_THAT(rows(),
                ::testing::ElementsAre(
                    Row{"Shift opened", held}, Row{l.recordSale(u"T1-9"), held},
                    Row{"Held sale", "Held for review \u00B7 " + l.syncReasonUnknown()}));
    EXPECT_EQ(window.text("sync-problems-error"), std::nullopt);
    ASSERT_TRUE(window.shown("sync-check-again"));

    window.click("sync-check-again");
    // Only the record in review goes back to waiting. The two unreadable ones stay, and they do
    // not keep the button alive by themselves.
    processEventsUntil([&] { return rows().size() == 2; });
    EXPECT_FALSE(window.shown("sync-check-again"));
    EXPECT_EQ(window.text("sync-check-error"), std::nullopt);
}

TEST_F(SyncProblemsTest, OnlyRetryingRecordsOfferNoCheckAgain)
{
    addRecord("sale.completed", "failed", std::nullopt, std::nullopt, R"({"number":"T1-1"})");
    showSection();
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(window.shown("sync-check-again"));
}

TEST_F(SyncProblemsTest, AnEmptyOutboxIsTheOnlyVerdictOfNothingHeld)
{
    showSection();
    EXPECT_EQ(window.text("sync-problems-verdict"), l.syncNoProblems());
    EXPECT_EQ(window.text("sync-problems-error"), std::nullopt);
    EXPECT_TRUE(rows().empty());
}

TEST_F(SyncProblemsTest, AFailedQueryIsAnErrorAndNeverNothingHeld)
{
    // Replaced before the section is built, so its first read already meets the failing stream.
    providers.overrideWith(
        app::syncProblemsProvider,
        app::StreamProvider<std::vector<app::SyncProblem>>(
            [](app::Ref, app::StreamSink<std::vector<app::SyncProblem>> sink) -> QCoro::Task<> {
                sink.addError(std::make_exception_ptr(std::runtime_error("no such table")));
                co_return;
            }));
    window.hold(new app::SyncProblems(providers));
    processEventsUntil([&] { return window.text("sync-problems-error").has_value(); });
    // The user sees the general message, not the exception's "no such table".
    EXPECT_EQ(window.text("sync-problems-error"), l.unexpectedError());
    EXPECT_FALSE(window.shown("sync-problems-verdict"));
}

TEST_F(SyncProblemsTest, ShowsNoVerdictWhileLoading)
{
    // The stream ends without a value or an error, which leaves the section in its loading state.
    providers.overrideWith(app::syncProblemsProvider,
                           app::StreamProvider<std::vector<app::SyncProblem>>(
                               [](app::Ref, auto) -> QCoro::Task<> { co_return; }));
    window.hold(new app::SyncProblems(providers));
    EXPECT_FALSE(window.shown("sync-problems-verdict"));
    EXPECT_EQ(window.text("sync-problems-error"), std::nullopt);
}

TEST_F(SyncProblemsTest, ACheckAgainThatFailsShowsItsErrorUnderTheButton)
{
    addRecord("held_sale.created", "review");
    showSection();
    // Closed only after the list has loaded, so it is the button's action that fails and not the
    // first read.
    awaitTask(services().database().close()); // the services can no longer reach the database

    window.click("sync-check-again");
    processEventsUntil([&] { return window.text("sync-check-error").has_value(); });
    EXPECT_EQ(window.text("sync-check-error"), l.unexpectedError());
}

} // namespace
} // namespace pos::test
