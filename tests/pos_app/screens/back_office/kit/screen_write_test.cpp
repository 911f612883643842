// The one write of the back-office screens against the fake server: the hold from the press to
// the reload, the key every request carries and keeps for every try until the outcome is known,
// the lost answer told and loaded again, a corrected try refused, the failure's text, and a
// screen gone mid-write.
#include "pos_app/manager/manager_json.h"
#include "pos_app/manager/server_object.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/screens/back_office/kit/screen_write.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos::test {
namespace {

// A list of rows and a form writing a new one: a name field and a Save button.
class WriteScreen : public QWidget {
public:
    explicit WriteScreen(app::Providers& providers)
    {
        auto* column = new QVBoxLayout(this);
        loader = new app::ManagerLoader<Json>(
            providers,
            [](const app::ManagerApi& api) -> QCoro::Task<std::optional<Json>> {
                co_return (co_await app::ManagerJson::getJson(api, QStringLiteral("kit/rows")))
                    .value("data", Json());
            },
            [](const Json& rows, std::function<void()>) {
                auto* list = new QWidget;
                // The name carries the number of rows, so finding "rows-2" proves that the list
                // was loaded and built again after a row was added.
                list->setObjectName(QStringLiteral("rows-%1").arg(rows.size()));
                return list;
            });
        name = new QLineEdit;
        save = new QPushButton(QStringLiteral("Save"));
        column->addWidget(loader);
        column->addWidget(name);
        column->addWidget(save);
        // Made last, since it is given the loader and asks for the widgets to hold: the field as
        // well as the button. The loader is what it loads again after a write.
        write = new app::ScreenWrite(
            this, providers,
            [this] {
                return QList<QWidget*>{name, save};
            },
            loader);
    }
    // `read` reads the answer as a typed client would; `then`, when given, is a second write.
    app::Write add(QString done = {}, std::function<void(const Json&)> read = {},
                   std::optional<QString> then = std::nullopt)
    {
        // The text is taken when the write is made, so a later edit does not change what is sent.
        // The lambda is a coroutine that reads its captures after an await, so the Write must be
        // kept until the task has ended.
        return {.call = [body = Json{{"name", name->text().toStdString()}}, read,
                         then](const app::ManagerApi& api) -> QCoro::Task<> {
                    const Json answer =
                        co_await app::ManagerJson::postJson(api, QStringLiteral("kit/rows"), body);
                    // Runs after the server has answered, so an exception from here means a write
                    // that may well be recorded, not one that failed.
                    if (read)
                        read(answer);
                    if (then)
                        co_await app::ManagerJson::postJson(api, *then, body);
                },
                .done = std::move(done)};
    }

    app::ManagerLoaderBase* loader;
    QLineEdit* name;
    QPushButton* save;
    app::ScreenWrite* write;
};

// The fake server really adds a row for each write it handles, so the tests can compare what the
// person is told with what was recorded.
class ScreenWriteTest : public KitTest {
protected:
    ScreenWriteTest()
    {
        // The row is added when the request arrives, before the answer is held or lost. With one
        // row present the new one gets the id "r2".
        server.on("POST", QStringLiteral("kit/rows"), [this](const RecordedRequest& request) {
            rows.push_back({{"id", "r" + std::to_string(rows.size() + 1)},
                            {"name", request.jsonBody().value("name", "")}});
            FakeAnswer answer = FakeAnswer::json(201, {{"data", rows.back()}});
            if (holdWrites)
                answer.held();
            return answer;
        });
        signIn();
        screen = show(new WriteScreen(providers));
        // The opening load has to end first, so that loads() stands at 1 and the form is free when
        // a test begins.
        EXPECT_TRUE(waitFor([&] { return screen->loader->shown() == Shown::content; }));
        screen->name->setText(QStringLiteral("Aspirin"));
    }
    using Shown = app::ManagerLoaderBase::Shown;
    std::shared_ptr<Pending<bool>> run(QString done = {})
    {
        return started(screen->write->run(screen->add(std::move(done))));
    }
    // Waits for the run to end, the reload included. A run that ends without a value counts as
    // false.
    bool answer(const std::shared_ptr<Pending<bool>>& pending)
    {
        EXPECT_TRUE(waitFor([&] { return pending->done; }));
        return pending->value.value_or(false);
    }
    QList<RecordedRequest> writes() const
    {
        QList<RecordedRequest> posts;
        // The list is read and written at the same path, so only the method tells a write from a
        // load.
        for (const RecordedRequest& request : server.requestsTo(QStringLiteral("kit/rows")))
            if (request.method == "POST")
                posts << request;
        return posts;
    }
    // Relies on each test starting with exactly one row: two rows mean one recorded write. With no
    // rows at all the unsigned result would wrap.
    std::size_t recorded() const { return rows.size() - 1; }
    // Requests to the path less the writes. An opening load, a write and a reload are 3 requests
    // with 1 write, so 2 loads.
    qsizetype loads() const { return rowRequests() - writes().size(); }

    WriteScreen* screen = nullptr;
    bool holdWrites = false;
};

TEST_F(ScreenWriteTest, FromThePressUntilTheReloadHasEndedEverythingIsHeldAndOneWriteGoes)
{
    holdWrites = true;
    // Started but not awaited, so the second press below comes before the event loop has had a
    // turn.
    const auto first = run(QStringLiteral("Saved."));
    // A second press in the same turn, and another once the request has arrived.
    const auto second = run();
    EXPECT_FALSE(screen->save->isEnabled());
    EXPECT_FALSE(screen->name->isEnabled()) << "the form's fields are held with its buttons";
    ASSERT_TRUE(waitFor([&] { return writes().size() == 1; }));
    const auto third = run();
    // A press during the hold is not queued: it ends at once with false, and its write is never
    // sent.
    EXPECT_TRUE(second->done && !*second->value);
    EXPECT_TRUE(third->done && !*third->value);
    // An edit made anyway (the program, a scanner) gives nothing back.
    screen->name->setText(QStringLiteral("Aspirin 2"));
    EXPECT_FALSE(screen->save->isEnabled());

    // Set before the write's answer is released, because the reload follows that answer and would
    // otherwise run through unseen.
    holdAnswers = true; // the reload after the write, held too
    server.releaseHeld();
    // The second load is the reload, the first was the opening one. It shows that the write has
    // been answered while the run has not ended.
    ASSERT_TRUE(waitFor([&] { return loads() == 2; }));
    EXPECT_FALSE(screen->save->isEnabled()) << "still held while the list loads again";
    EXPECT_FALSE(first->done);
    holdAnswers = false;
    server.releaseHeld();
    EXPECT_TRUE(answer(first));
    EXPECT_TRUE(screen->save->isEnabled());
    EXPECT_TRUE(screen->name->isEnabled());
    EXPECT_TRUE(window.window().findChild<QWidget*>(QStringLiteral("rows-2")));
    EXPECT_EQ(snack(), QStringLiteral("Saved."));
    // Three presses, one request.
    EXPECT_EQ(writes().size(), 1);
    EXPECT_EQ(recorded(), 1u);
}

TEST_F(ScreenWriteTest, ALostAnswerIsToldAsMaybeRecordedLoadsAgainAndThePressAfterCountsOnce)
{
    // `instead` replaces the server's answer after the row has been added, so each case is a write
    // that was recorded without the screen knowing.
    struct Case {
        const char* name;
        FakeAnswer instead;
        int times; // -1: every try loses its answer
    };
    const Case cases[] = {
        {"the connection dropped once", FakeAnswer::drop(), 1},
        {"the connection dropped every time", FakeAnswer::drop(), -1},
        {"a gateway's 502", FakeAnswer::error(502, "bad_gateway"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to one row, so recorded() counts the writes of this case alone.
        rows = Json::array({{{"id", "r1"}, {"name", "Ibuprofen"}}});
        // Clears the text of the case before, so the one checked below comes from this press.
        app::SnackBar::of(&window.window())->dismiss();
        // Another write each time: the same content again would be the last one retried.
        screen->name->setText(QString::fromLatin1(c.name));
        server.http().clearAfterHandling();
        server.http().afterHandling(c.instead, "POST", QStringLiteral("kit/rows"), c.times);
        const qsizetype loadsBefore = loads();
        const qsizetype before = writes().size();
        // A connection dropped once may be sent again by the HTTP layer itself, under the same
        // key: then the first press is answered at once.
        if (answer(run(QStringLiteral("Saved.")))) {
            // Only the connection dropped once may end this way. In the other cases a first press
            // that succeeds is a failure of the test.
            EXPECT_TRUE(c.instead.mode() == FakeAnswer::Mode::drop && c.times == 1);
            EXPECT_EQ(recorded(), 1u);
            continue;
        }
        EXPECT_EQ(snack(), l.managerMaybeRecorded());
        EXPECT_EQ(recorded(), 1u);
        EXPECT_GT(loads(), loadsBefore) << "what the server holds is shown";
        EXPECT_TRUE(window.window().findChild<QWidget*>(QStringLiteral("rows-2")));
        EXPECT_TRUE(screen->save->isEnabled());

        const bool retried = answer(run(QStringLiteral("Saved.")));
        // With a count of 1 the second press gets through. With -1 it loses its answer as well and
        // the outcome stays unknown.
        EXPECT_EQ(retried, c.times == 1);
        EXPECT_EQ(recorded(), 1u) << "the retry carries the key of the first try";
        if (!retried) {
            // Still unknown: once the answers come through, the same press gets the first one.
            server.http().clearAfterHandling();
            EXPECT_TRUE(answer(run()));
            EXPECT_EQ(recorded(), 1u);
        }
        // Only the requests of this case, since each case is a different write with its own key.
        const QList<RecordedRequest> tries = writes().mid(before);
        // At least two and not exactly two, because a dropped connection may add tries of the HTTP
        // layer's own.
        ASSERT_GE(tries.size(), 2);
        // Checked first, since two missing headers would also compare as equal.
        EXPECT_TRUE(tries.front().header("Idempotency-Key").has_value());
        for (const RecordedRequest& again : tries)
            EXPECT_EQ(again.header("Idempotency-Key"), tries.front().header("Idempotency-Key"));
    }
}

TEST_F(ScreenWriteTest, ACorrectedPressAfterALostAnswerIsRefusedToldAndShowsWhatTheServerHolds)
{
    // The row "Aspirin" is added, then its answer is replaced by a 502, once.
    server.http().afterHandling(FakeAnswer::error(502, "bad_gateway"), "POST",
                                QStringLiteral("kit/rows"), 1);
    EXPECT_FALSE(answer(run(QStringLiteral("Saved."))));
    EXPECT_EQ(snack(), l.managerMaybeRecorded());
    // The person corrects the form and presses again: the same write, under the same key.
    screen->name->setText(QStringLiteral("Aspirin 500"));
    app::SnackBar::of(&window.window())->dismiss();
    const qsizetype loadsBefore = loads();
    // The key is kept because the first outcome is unknown, but the content now differs. The
    // server answers with a conflict instead of recording a second row, and the person learns that
    // the first try counted.
    EXPECT_FALSE(answer(run(QStringLiteral("Saved."))));
    EXPECT_EQ(snack(), l.apiErrorIdempotencyConflict());
    EXPECT_EQ(recorded(), 1u) << "the server keeps the first try, as it was sent";
    EXPECT_EQ(rows.back()["name"], "Aspirin");
    EXPECT_GT(loads(), loadsBefore) << "what the server holds is shown";
    EXPECT_TRUE(screen->save->isEnabled());
    QList<RecordedRequest> tries = writes();
    // One request for each press: the 502 was not sent again by itself.
    ASSERT_EQ(tries.size(), 2);
    EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));

    // The outcome is known now: the press after it is a new write.
    EXPECT_TRUE(answer(run(QStringLiteral("Saved."))));
    EXPECT_EQ(recorded(), 2u);
    tries = writes();
    ASSERT_EQ(tries.size(), 3);
    EXPECT_NE(tries[2].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
}

TEST_F(ScreenWriteTest, ASuccessWhoseAnswerDoesNotReadIsToldAsMaybeRecordedAndRepeatedOnce)
{
    // The server recorded the row each time, but what it answered is no row the call can read.
    struct Case {
        const char* name;
        Json answer;
    };
    // The wrong value sits at a different depth from case to case: the whole answer, its data, the
    // id or the quantity.
    const Case cases[] = {
        {"no data", Json::object()},
        {"data a text", Json{{"data", "r2"}}},
        {"the id a list", Json{{"data", {{"id", Json::array({2})}, {"name", "x"}}}}},
        {"the quantity a word", Json{{"data", {{"id", "r2"}, {"quantity", "lots"}}}}},
        {"the quantity an object", Json{{"data", {{"id", "r2"}, {"quantity", {{"n", 2}}}}}}},
        {"the answer no object", Json::array({1, 2})},
    };
    // Reads as a typed client does, from the outside in, and throws at the first value of the
    // wrong kind. The quantity may be absent, as it is in the rows this server makes.
    const auto read = [](const Json& answer) {
        const Json& data = app::server_object::dataObject(answer);
        app::pulled::text(data, "id");
        app::server_object::optionalQuantity(data, "quantity");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows = Json::array({{{"id", "r1"}, {"name", "Ibuprofen"}}});
        app::SnackBar::of(&window.window())->dismiss();
        screen->name->setText(QString::fromLatin1(c.name));
        server.http().clearAfterHandling();
        // The status says success, so nothing but the reader's exception shows that something is
        // wrong.
        server.http().afterHandling(FakeAnswer::json(201, c.answer), "POST",
                                    QStringLiteral("kit/rows"), 1);
        const qsizetype loadsBefore = loads();
        const qsizetype before = writes().size();
        EXPECT_FALSE(answer(started(screen->write->run(screen->add({}, read)))));
        EXPECT_EQ(snack(), l.managerMaybeRecorded());
        EXPECT_GT(loads(), loadsBefore) << "what the server holds is shown";
        EXPECT_TRUE(window.window().findChild<QWidget*>(QStringLiteral("rows-2")));
        EXPECT_TRUE(screen->save->isEnabled());

        // The replacement counted once, so this press gets the answer the server gave for the
        // first row, which has an id and no quantity and therefore reads.
        EXPECT_TRUE(answer(started(screen->write->run(screen->add({}, read)))));
        EXPECT_EQ(recorded(), 1u) << "the press again repeats the first, under its key";
        const QList<RecordedRequest> tries = writes().mid(before);
        ASSERT_EQ(tries.size(), 2);
        EXPECT_EQ(tries[1].header("Idempotency-Key"), tries[0].header("Idempotency-Key"));
    }
}

// "Maybe recorded" is meant for an unknown outcome. Here either no write was sent before the
// failure, or the server itself said no, so the person is not told to doubt and the list is not
// loaded again.
TEST_F(ScreenWriteTest, AFailureBeforeAnyWriteWasAnsweredOrTheServersOwnRefusalStaysARefusal)
{
    struct Case {
        const char* name;
        std::function<QCoro::Task<>(const app::ManagerApi&)> call;
        QString told;
    };
    const Case cases[] = {
        {"an id no path can carry, before sending",
         [](const app::ManagerApi& api) -> QCoro::Task<> {
             // The id ".." is refused while the path is being built, so no request leaves.
             co_await app::ManagerJson::deleteJson(
                 api, app::ManagerApi::resourcePath(QStringLiteral("kit/rows/"), ".."));
         },
         {}},
        {"a reader failing on a read before the write",
         [](const app::ManagerApi& api) -> QCoro::Task<> {
             // The read is answered, then at() throws on the missing key. An answered read does
             // not make the outcome of a write unknown, and the write below is not reached.
             const Json read =
                 co_await app::ManagerJson::getJson(api, QStringLiteral("kit/settings"));
             (void)read.at("nothing-here");
             co_await app::ManagerJson::postJson(api, QStringLiteral("kit/rows"),
                                                 Json{{"name", "x"}});
         },
         {}},
        {"the second write of the call refused",
         [](const app::ManagerApi& api) -> QCoro::Task<> {
             // This one goes through and adds a row. The call still counts as refused, because the
             // request that failed was answered by the server with a reason.
             co_await app::ManagerJson::postJson(api, QStringLiteral("kit/rows"),
                                                 Json{{"name", "x"}});
             co_await app::ManagerJson::postJson(api, QStringLiteral("kit/refusing"),
                                                 Json{{"name", "x"}});
         },
         QStringLiteral("Taken.")},
    };
    server.on("GET", QStringLiteral("kit/settings"), [](const RecordedRequest&) {
        return FakeAnswer::json(200, {{"data", Json::object()}});
    });
    server.fault(
        FakeAnswer::json(422, {{"code", "validation_failed"}, {"errors", {{"name", {"Taken."}}}}}),
        QStringLiteral("kit/refusing"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::SnackBar::of(&window.window())->dismiss();
        const qsizetype loadsBefore = loads();
        EXPECT_FALSE(answer(started(screen->write->run({.call = c.call}))));
        // Cases with an empty `told` check only what the text is not.
        EXPECT_NE(snack(), l.managerMaybeRecorded());
        if (!c.told.isEmpty())
            EXPECT_EQ(snack(), c.told);
        // The post to kit/rows in the last case raises the requests and the writes alike, so it
        // does not show up as a load.
        EXPECT_EQ(loads(), loadsBefore) << "a refusal loads nothing again";
        EXPECT_TRUE(screen->save->isEnabled());
    }
}

TEST_F(ScreenWriteTest, ARefusalIsToldByTheFirstFieldMessageAndAnEditAfterItSendsAnotherKey)
{
    // Counts for one request and stands in for the handler, so the refused press adds no row.
    server.fault(FakeAnswer::json(422,
                                  {{"code", "validation_failed"},
                                   {"errors", {{"zeta", Json::array()}, {"name", {"Taken."}}}}}),
                 QStringLiteral("kit/rows"), 1);
    const qsizetype loadsBefore = loads();
    EXPECT_FALSE(answer(run()));
    EXPECT_EQ(snack(), QStringLiteral("Taken."));
    EXPECT_EQ(loads(), loadsBefore) << "a refusal loads nothing again";
    screen->name->setText(QStringLiteral("Aspirin forte"));
    EXPECT_TRUE(answer(run()));
    const QList<RecordedRequest> tries = writes();
    ASSERT_EQ(tries.size(), 2);
    // The refusal settled the first write, so its key is not used again for the edited one.
    EXPECT_NE(tries[0].header("Idempotency-Key"), tries[1].header("Idempotency-Key"));
    // Once a write went through, the same content again is a new write.
    screen->name->setText(QStringLiteral("Aspirin forte"));
    EXPECT_TRUE(answer(run()));
    // Three presses, two rows: the refused one left none, and the repeated "Aspirin forte" was
    // taken as a new write, not as a retry of the one before.
    EXPECT_EQ(recorded(), 2u);
}

TEST_F(ScreenWriteTest, AScreenThatGoesWhileItsWriteRunsIsToldNothingAndNothingIsTouched)
{
    holdWrites = true;
    const auto pending = run(QStringLiteral("Saved."));
    ASSERT_TRUE(waitFor([&] { return writes().size() == 1; }));
    // The loader, the field and the button go with the screen, so after the answer there is
    // nothing left to reload or to enable. From here on the test uses only `pending`, the server
    // and the rows.
    delete screen;
    server.releaseHeld();
    // The run still has to end, or this wait would fail. It ends with false although the row was
    // recorded, where runCall answers true for a screen that has gone.
    EXPECT_FALSE(answer(pending)) << "nothing after the write may use the screen";
    EXPECT_EQ(snack(), QString());
    EXPECT_EQ(recorded(), 1u);
}

} // namespace
} // namespace pos::test
