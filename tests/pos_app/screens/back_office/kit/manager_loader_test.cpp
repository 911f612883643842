// The back-office loader against the fake server: the spinner, the problem panel of each kind
// of failure, reloads that keep what is shown and drop older answers, and starting over.
#include "pos_app/api/api_exception.h"
#include "pos_app/manager/manager_json.h"
#include "pos_app/screens/back_office/kit/manager_loader.h"
#include "pos_app/ui/themed_icon.h"
#include "pos_core/errors.h"
#include "tests/pos_app/screens/back_office/kit_fixture.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QPushButton>
#include <QLineEdit>

namespace pos::test {
namespace {

using Loader = app::ManagerLoader<Json>;
using Shown = app::ManagerLoaderBase::Shown;

// The names of the rows, as the content shows them.
QWidget* namesOf(const Json& data, std::function<void()>)
{
    QStringList names;
    // A row without a name adds an empty entry. Rows named "A" and "B" come out as "A, B", so one
    // comparison checks both the content and the order.
    for (const Json& row : data)
        names << QString::fromStdString(row.value("name", ""));
    auto* text = new app::ThemedText(names.join(QStringLiteral(", ")), app::TextRole::bodyMedium);
    // shownRows() finds the content by this name, so a loader that shows a spinner or a problem
    // panel instead yields no text there.
    text->setObjectName(QStringLiteral("rows"));
    return text;
}

QCoro::Task<std::optional<Json>> loadRows(const app::ManagerApi& api)
{
    // `api` is a reference used across the await, so the caller's object has to outlive the task.
    Json answer = co_await app::ManagerJson::getJson(api, QStringLiteral("kit/rows"));
    // A missing "data" turns into null here and fails the list check below just as a wrong type
    // does, so both end in the same TypeError.
    Json data = answer.value("data", Json());
    if (!data.is_array())
        throw core::TypeError("\"data\" is not a list");
    co_return data;
}

// A form with fields that cannot take typing before the one that can.
QWidget* formOf(const Json&, std::function<void()>)
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    auto* readOnly = new QLineEdit;
    readOnly->setReadOnly(true);
    auto* disabled = new QLineEdit;
    disabled->setEnabled(false);
    column->addWidget(readOnly);
    column->addWidget(disabled);
    // A button can take the focus but no typing. Standing before the fields, it makes the focus
    // test fail if the focus simply goes to the first widget that accepts it.
    column->addWidget(new QPushButton(QStringLiteral("Go")));
    for (const char* name : {"first", "second"}) {
        auto* field = new QLineEdit;
        // The focus test looks the fields up by these names: "first" is where the focus should
        // land, "second" is where the person moves it.
        field->setObjectName(QString::fromLatin1(name));
        column->addWidget(field);
    }
    return form;
}

// Builds loaders over the fake server's rows and reads the result back from the window by object
// name, so the tests check what is on the page as well as the state the loader reports.
class LoaderTest : public KitTest {
protected:
    // Only the load can be swapped here, the content is always namesOf. Tests that need other
    // content build their own Loader.
    Loader* showLoader(Loader::Load load = loadRows)
    {
        return show(new Loader(providers, std::move(load), namesOf));
    }
    std::optional<QString> shownRows() { return window.text(QStringLiteral("rows")); }
    std::optional<QString> problemText()
    {
        return window.text(QStringLiteral("manager-problem-message"));
    }
    QString problemIcon()
    {
        // A missing icon and one hidden inside its panel both give an empty string, so a
        // comparison with a glyph name fails plainly instead of reading through a null pointer.
        auto* icon = window.find(QStringLiteral("manager-problem-icon"));
        return icon && icon->isVisibleTo(&window.window()) ? icon->property("glyph").toString()
                                                           : QString();
    }
    bool retryShown() { return window.shown(QStringLiteral("manager-problem-retry")); }
};

// A load may end without a value and without an error. That is neither content nor a problem, so
// the loader has to stay as it was while loading.
TEST_F(LoaderTest, ALoadThatEndsWithNoValueKeepsTheSpinner)
{
    signIn();
    // Shared between the test and the coroutine, which sets it after its request has been
    // answered.
    auto ended = std::make_shared<bool>(false);
    Loader* loader = showLoader([ended](const app::ManagerApi& api) {
        // The inner lambda captures nothing and takes the flag as a parameter, because parameters
        // are copied into the coroutine's frame while captures stay in the lambda object, which
        // may be gone when the await resumes.
        return [](const app::ManagerApi& client,
                  std::shared_ptr<bool> end) -> QCoro::Task<std::optional<Json>> {
            co_await app::ManagerJson::getJson(client, QStringLiteral("kit/rows"));
            *end = true;
            co_return std::nullopt;
        }(api, ended);
    });
    // The state is `loading` before and after, so only the flag tells that the load has run.
    // Without this wait the checks below would pass before any answer came.
    ASSERT_TRUE(waitFor([&] { return *ended; }));
    EXPECT_EQ(loader->shown(), Shown::loading);
    EXPECT_TRUE(window.shown(QStringLiteral("manager-loading")));
    EXPECT_FALSE(window.find(QStringLiteral("manager-problem")));
}

TEST_F(LoaderTest, TryAgainKeepsThePanelUntilTheNewLoadHasEnded)
{
    signIn();
    // The fault counts for one request: the opening load gets the 500, the retry gets the rows.
    server.fault(FakeAnswer::error(500, "server_error"), QStringLiteral("kit/rows"), 1);
    Loader* loader = showLoader();
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::problem; }));
    EXPECT_EQ(problemIcon(), QStringLiteral("error"));

    // Held before the click, so that the retry's answer cannot replace the panel before the checks
    // have looked at it.
    holdAnswers = true;
    window.click(QStringLiteral("manager-problem-retry"));
    // Two requests: the one that failed and the retry.
    ASSERT_TRUE(waitFor([&] { return rowRequests() == 2; }));
    // Gives a loader that wrongly goes back to the spinner the chance to do so before the state is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(loader->shown(), Shown::problem) << "the panel stays while the new load runs";
    EXPECT_TRUE(problemText());

    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::content; }));
    EXPECT_EQ(shownRows(), QStringLiteral("Ibuprofen"));
    EXPECT_FALSE(problemText());
}

TEST_F(LoaderTest, ContentThatFailsToBuildIsTheProblemAndTryAgainShowsItOnceItBuilds)
{
    signIn();
    // An online order whose "can_collect" is null, a setting whose yes/no is null: the answer
    // came, the content cannot be made of it.
    rows = Json::array({{{"id", "r1"}, {"name", nullptr}}});
    // The load itself succeeds, and the exception comes from the content builder. The loader has
    // to catch it there too and show the panel it shows for a failed load.
    auto* loader = show(new Loader(providers, loadRows, [](const Json& data, auto reload) {
        if (!data[0]["name"].is_string())
            throw core::TypeError("a name is no text");
        return namesOf(data, std::move(reload));
    }));
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::problem; }));
    EXPECT_EQ(problemText(), l.unexpectedError());
    EXPECT_TRUE(retryShown());
    // The retry loads again rather than building from the data it already has, so the corrected
    // row reaches the builder.
    rows = Json::array({{{"id", "r1"}, {"name", "Ibuprofen"}}});
    window.click(QStringLiteral("manager-problem-retry"));
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::content; }));
    EXPECT_EQ(shownRows(), QStringLiteral("Ibuprofen"));
}

TEST_F(LoaderTest, AReloadAnsweredBeforeAnOlderOneShowsTheNewerAnswer)
{
    signIn();
    // Counts the loads whose answer has been read, which is the only sign of an answer that the
    // loader then drops.
    auto answered = std::make_shared<int>(0);
    Loader* loader = showLoader([answered](const app::ManagerApi& api) {
        return [](const app::ManagerApi& client,
                  std::shared_ptr<int> count) -> QCoro::Task<std::optional<Json>> {
            auto data = co_await loadRows(client);
            ++*count;
            co_return data;
        }(api, answered);
    });
    ASSERT_TRUE(waitFor([&] { return shownRows() == QStringLiteral("Ibuprofen"); }));

    holdAnswers = true;
    rows = Json::array({{{"name", "Older"}}});
    loader->reload();
    // The first reload must have reached the server before the hold is lifted and the rows change,
    // or it would be answered at once with the newer name.
    ASSERT_TRUE(waitFor([&] { return rowRequests() == 2; }));
    holdAnswers = false;
    rows = Json::array({{{"name", "Newer"}}});
    loader->reload();
    ASSERT_TRUE(waitFor([&] { return shownRows() == QStringLiteral("Newer"); }));

    // Exactly one answer was still held, the older one, so the newer one did overtake it.
    ASSERT_EQ(server.releaseHeld(), 1);
    // Three answers read: the opening one, "Newer" and "Older". Without this wait the last check
    // would pass simply because the older answer had not arrived yet.
    ASSERT_TRUE(waitFor([&] { return *answered == 3; }));
    EXPECT_EQ(shownRows(), QStringLiteral("Newer")) << "the older answer came last and is dropped";
}

TEST_F(LoaderTest, TheReloadButtonAndTheRefreshKeyLoadInPlace)
{
    signIn();
    Loader* loader = showLoader();
    // The button is a widget of its own, tied to the loader only by the pointer it is given, so it
    // can stand anywhere in the window.
    auto* button = app::reloadButton(loader);
    window.hold(button);
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::content; }));
    EXPECT_EQ(button->toolTip(), l.reload());
    EXPECT_TRUE(button->autoRaise()) << "flat, as the kit's other icon buttons";

    rows = Json::array({{{"name", "Paracetamol"}}});
    button->click();
    ASSERT_TRUE(waitFor([&] { return shownRows() == QStringLiteral("Paracetamol"); }));

    rows = Json::array({{{"name", "Aspirin"}}});
    // The focus goes to the text inside the content, so the key is pressed on a widget within the
    // loader and not on the loader itself.
    window.find(QStringLiteral("rows"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    ASSERT_TRUE(waitFor([&] { return shownRows() == QStringLiteral("Aspirin"); }));
    // The opening load, the button and the key make one request each, so neither way of reloading
    // asks twice.
    EXPECT_EQ(rowRequests(), 3);
}

TEST_F(LoaderTest, StartingOverShowsTheSpinnerUntilTheFreshContent)
{
    signIn();
    Loader* loader = showLoader();
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::content; }));
    holdAnswers = true;
    rows = Json::array({{{"name", "Fresh"}}});
    loader->restart();
    // Checked with no wait in between: restart() switches to the spinner before it returns, where
    // reload() leaves the old content standing.
    EXPECT_EQ(loader->shown(), Shown::loading);
    ASSERT_TRUE(waitFor([&] { return rowRequests() == 2; }));
    EXPECT_TRUE(window.shown(QStringLiteral("manager-loading")));
    EXPECT_FALSE(shownRows());
    server.releaseHeld();
    ASSERT_TRUE(waitFor([&] { return shownRows() == QStringLiteral("Fresh"); }));
}

TEST_F(LoaderTest, EachKindOfFailureShowsItsIconTextAndRetry)
{
    // It throws before any request is sent. The co_return that is never reached makes the lambda a
    // coroutine, so the exception is kept in the task and surfaces where the loader awaits it, not
    // at the call.
    const auto timedOut = [](const app::ManagerApi&) -> QCoro::Task<std::optional<Json>> {
        throw app::ApiException(app::ApiErrorKind::timeout, "GET", "/api/v1/kit/rows");
        co_return std::nullopt;
    };
    // `fault` is empty where the load itself fails. Only the 403 comes without a retry.
    const struct {
        const char* name;
        std::optional<FakeAnswer> fault;
        Loader::Load load;
        const char* icon;
        QString text;
        bool retry;
    } cases[] = {
        {"403", FakeAnswer::error(403, "account_suspended"), loadRows, "lock", l.managerForbidden(),
         false},
        {"network", FakeAnswer::drop(), loadRows, "cloud-off", l.managerOffline(), true},
        {"time-out", std::nullopt, timedOut, "cloud-off", l.managerOffline(), true},
        {"401", FakeAnswer::error(401, "unauthenticated"), loadRows, "error", l.managerExpired(),
         true},
        {"a bad row", FakeAnswer::json(200, {{"data", "not a list"}}), loadRows, "error",
         l.unexpectedError(), true},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fault set without a count stays in force, so the one of the case before has to go
        // first.
        server.clearFaults();
        if (c.fault)
            server.fault(*c.fault, QStringLiteral("kit/rows"));
        Loader* loader = showLoader(c.load);
        ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::problem; }));
        EXPECT_EQ(problemIcon(), QString::fromLatin1(c.icon));
        EXPECT_EQ(problemText(), c.text);
        EXPECT_EQ(retryShown(), c.retry);
        // The next case looks its panel up by the same object names and must not find this one's.
        delete loader;
    }
    EXPECT_FALSE(signedIn()) << "the 401 ended the manager's session";
}

TEST_F(LoaderTest, WithoutAServerAddressThePanelSaysSomethingWentWrongAndOffersARetry)
{
    // No signIn() here, unlike the other tests.
    Loader* loader = showLoader();
    ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::problem; }));
    EXPECT_EQ(problemIcon(), QStringLiteral("error"));
    EXPECT_EQ(problemText(), l.unexpectedError());
    EXPECT_TRUE(retryShown());
    // The load fails before a request goes out, so the panel does not come from an answer of the
    // server.
    EXPECT_EQ(rowRequests(), 0);
}

} // namespace
} // namespace pos::test

namespace pos::test {
namespace {

TEST_F(LoaderTest, AFormThatArrivesFocusesItsFirstFieldUnlessTheFocusMovedMeanwhile)
{
    signIn();
    for (const bool typingInTheSearch : {false, true}) {
        SCOPED_TRACE(typingInTheSearch ? "the search focused while loading" : "the page focused");
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* search = new QLineEdit;
        column->addWidget(search);
        auto* loader = new Loader(providers, loadRows, formOf);
        column->addWidget(loader);
        // Holding the answer leaves time to place the focus before the form exists.
        holdAnswers = true;
        // The fixture lives through both rounds, so requests are counted from here: the first
        // round waits for 1 and then 2, the second starts from 2 and waits for 3.
        const qsizetype asked = rowRequests();
        show(page);
        QWidget* top = &window.window();
        top->activateWindow();
        ASSERT_TRUE(waitFor([&] { return rowRequests() == asked + 1; }));
        (typingInTheSearch ? static_cast<QWidget*>(search) : page)->setFocus();
        holdAnswers = false;
        server.releaseHeld();
        ASSERT_TRUE(waitFor([&] { return loader->shown() == Shown::content; }));
        // Asked of the window and not of the application, so the answer does not depend on the
        // window being the active one. "first" is expected although a read-only field, a disabled
        // one and a button come before it.
        EXPECT_EQ(top->focusWidget(),
                  typingInTheSearch ? static_cast<QWidget*>(search)
                                    : page->findChild<QWidget*>(QStringLiteral("first")));
        if (typingInTheSearch)
            continue;

        // A reload keeps the field the person moved to.
        QWidget* second = page->findChild<QWidget*>(QStringLiteral("second"));
        second->setFocus();
        loader->reload();
        ASSERT_TRUE(waitFor([&] { return rowRequests() == asked + 2; }));
        QCoreApplication::processEvents();
        // Compared by name and not by pointer, so the check holds whether the reload keeps the old
        // form or builds another with the same names.
        EXPECT_EQ(top->focusWidget()->objectName(), QStringLiteral("second"));
    }
}

} // namespace
} // namespace pos::test
