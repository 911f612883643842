// Back-office writes through runCall against the fake server: what the snack bar tells, the
// answer, and the button held disabled while the write runs.
#include "pos_app/manager/manager_json.h"
#include "pos_app/screens/back_office/kit/run_call.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QPushButton>

namespace pos::test {
namespace {

// Runs one fixed write, a PATCH of row r1, through runCall. The tests vary only what the server
// answers, when it answers and what is passed along.
class RunCallTest : public KitTest {
protected:
    RunCallTest()
    {
        server.on("PATCH", QStringLiteral("kit/rows/*"), [this](const RecordedRequest&) {
            // Copied for each request, so a test can set `writeAnswer` after the fixture is built,
            // and a hold marks this one answer and not the member.
            FakeAnswer answer = writeAnswer;
            if (holdAnswers)
                answer.held();
            return answer;
        });
        signIn();
        show(screen);
    }
    app::ManagerCall rename()
    {
        return [](const app::ManagerApi& api) -> QCoro::Task<> {
            co_await app::ManagerJson::patchJson(api, QStringLiteral("kit/rows/r1"),
                                                 Json{{"name", "Aspirin"}});
        };
    }
    std::shared_ptr<Pending<bool>> run(QString done = {}, QWidget* trigger = nullptr)
    {
        return started(app::runCall(screen, providers, rename(), std::move(done), trigger));
    }
    // Waits for the call to end. A call that ends without a value counts as false.
    bool answer(const std::shared_ptr<Pending<bool>>& pending)
    {
        EXPECT_TRUE(waitFor([&] { return pending->done; }));
        return pending->value.value_or(false);
    }

    QWidget* screen = new QWidget;
    FakeAnswer writeAnswer = FakeAnswer::json(200, {{"data", {{"id", "r1"}}}});
};

TEST_F(RunCallTest, ASuccessTellsItsTextOnlyWhenThereIsOne)
{
    EXPECT_TRUE(answer(run()));
    EXPECT_EQ(snack(), QString()) << "no text, nothing shown";
    EXPECT_TRUE(answer(run(QStringLiteral("Saved."))));
    EXPECT_EQ(snack(), QStringLiteral("Saved."));
}

TEST_F(RunCallTest, ARefusalTellsTheFirstMessageTheServerListedAndAnswersFalse)
{
    // "zeta" lists no message and is passed over. "name" is next in the order the server wrote, so
    // "Taken." wins over the "No." of "alpha", which would come first by alphabet.
    writeAnswer = FakeAnswer::json(
        422,
        {{"code", "validation_failed"},
         {"errors", {{"zeta", Json::array()}, {"name", {"Taken."}}, {"alpha", {"No."}}}}});
    EXPECT_FALSE(answer(run(QStringLiteral("Saved."))));
    EXPECT_EQ(snack(), QStringLiteral("Taken."));
}

TEST_F(RunCallTest, AFailureOfAnotherKindTellsTheBackOfficeText)
{
    writeAnswer = FakeAnswer::error(403, "forbidden");
    EXPECT_FALSE(answer(run()));
    EXPECT_EQ(snack(), l.managerForbidden());
}

TEST_F(RunCallTest, TheTriggerIsDisabledWhileTheWriteIsHeld)
{
    auto* save = new QPushButton(QStringLiteral("Save"));
    window.hold(save);
    holdAnswers = true;
    const auto pending = run({}, save);
    // Once the request has arrived its answer is held, so the write is surely under way when the
    // button is checked.
    ASSERT_TRUE(
        waitFor([&] { return server.requestsTo(QStringLiteral("kit/rows/r1")).size() == 1; }));
    EXPECT_FALSE(save->isEnabled()) << "a second press cannot send the write again";
    server.releaseHeld();
    EXPECT_TRUE(answer(pending));
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(RunCallTest, AScreenThatWentMeanwhileIsToldNothingYetTheAnswerStands)
{
    holdAnswers = true;
    const auto pending = run(QStringLiteral("Saved."));
    ASSERT_TRUE(
        waitFor([&] { return server.requestsTo(QStringLiteral("kit/rows/r1")).size() == 1; }));
    // The screen goes while the answer is still held, so runCall resumes without it: it may show
    // nothing, but it still returns true because the server took the write.
    delete screen;
    server.releaseHeld();
    EXPECT_TRUE(answer(pending));
    EXPECT_EQ(snack(), QString());
}

} // namespace
} // namespace pos::test
