// The real program under a private X server: its window, one copy per data folder, and the
// placement it keeps between runs.
#include "pos_app/platform/instance_lock.h"
#include "pos_app/platform/placement_store.h"

#include "tests/runner/screen_pictures.h"
#include "tests/runner/till_environment.h"
#include "tests/runner/x_display.h"
#include "tests/support/fake_business_server.h"
#include "tests/support/hang_limit.h"
#include "tests/support/temp_data_folder.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace pos::app {
namespace {

using test::eventually;
using test::showsFilledButton;
using test::TempDataFolder;
using test::XDisplay;

// The tests look up the main window on the X server by this title, so it has to match the one the
// program sets.
constexpr auto title = "Rovalen+";

// Each test gets a fresh home folder, so runs started within one test share their data, settings
// and instance lock, while separate tests share nothing.
class RunnerProcess : public testing::Test {
protected:
    // Has to agree with the XDG_DATA_HOME that `tillEnvironment` sets, since tests read the log
    // here and take or block the lock before the program runs.
    std::filesystem::path dataFolder() const { return m_home.path() / "data" / "Rovalen+" / "POS"; }
    // Lies under the XDG_CONFIG_HOME of `tillEnvironment`; tests write a placement here before a
    // start and read back what the program saved.
    QString settingsFile() const
    {
        return QString::fromStdString(
            (m_home.path() / "config" / "Rovalen+" / "POS.conf").string());
    }

    // Without a display the program runs on the offscreen platform, unless `displayName` names an
    // X server for it. The caller owns the process, and destroying a QProcess that still runs
    // kills it, so a test that stops early leaves no copy behind.
    std::unique_ptr<QProcess> start(const XDisplay* display,
                                    const QString& program = QStringLiteral(POS_RUNNER),
                                    const QString& displayName = {}) const
    {
        auto environment = test::tillEnvironment(m_home.path(), display);
        // The address is read here, so a test has to create `m_server` before it starts the
        // program.
        if (m_server)
            environment.insert(QStringLiteral("ROVALEN_DEFAULT_SERVER"),
                               m_server->address().toString());
        // Comes after `tillEnvironment`, which chose the offscreen platform for a null display;
        // both variables must be replaced for the program to try the named server.
        if (!displayName.isEmpty()) {
            environment.insert(QStringLiteral("DISPLAY"), displayName);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        process->start(program, {});
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // A log that does not exist reads as no lines. Dropping empty parts removes the piece after
    // the last line break, so the size is the number of lines written.
    QStringList logLines() const
    {
        QFile log(QString::fromStdString((dataFolder() / "logs" / "vantaro.log").string()));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The main window once it is mapped.
    quint32 mappedWindow(const XDisplay& display) const
    {
        // Looked up anew on each try, because the window can be missing at first and can exist
        // before it is mapped. ASSERT macros cannot be used in a function that returns a value, so
        // a failure is recorded and 0 comes back.
        std::optional<quint32> window;
        EXPECT_TRUE(eventually([&] {
            window = display.window(QString::fromUtf8(title));
            return window && display.viewable(*window);
        })) << "the main window was never mapped";
        return window.value_or(0);
    }

    // Waits for the end first. The exit status is checked apart because the exit code means
    // nothing after a crash.
    static int exitCode(QProcess& process)
    {
        EXPECT_TRUE(process.waitForFinished(pos::test::hangLimitMs(30000)));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return process.exitCode();
    }

    TempDataFolder m_home;
    // The business server the program signs in to, when the test has one.
    std::unique_ptr<test::FakeBusinessServer> m_server;
};

TEST_F(RunnerProcess, MapsTheMainWindowWithOneStartLineAndEndsWithItsClose)
{
    const XDisplay display(false);
    auto till = start(&display);
    const quint32 window = mappedWindow(display);
    // Leaves 320 on the left and right and 180 above and below: 1280 + 2 * 320 = 1920 and 720 + 2
    // * 180 = 1080.
    EXPECT_EQ(display.geometry(window), QRect(320, 180, 1280, 720)) << "centred at first";

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // Comparing only the end skips what the log puts before the text, and the process id ties the
    // line to this run.
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral(" start: 2.3.1+233 (pid %1)").arg(till->processId())))
        << lines[0].toStdString();

    display.place(window, {200, 150, 1000, 700});
    // The move reaches the program with a delay; closing before it arrives could store the old
    // rectangle.
    ASSERT_TRUE(eventually([&] { return display.geometry(window) == QRect(200, 150, 1000, 700); }));
    display.close(window);
    EXPECT_EQ(exitCode(*till), 0);

    // The first run has ended by now, so this one gets the lock and takes its place from the
    // settings file.
    auto again = start(&display);
    EXPECT_EQ(display.geometry(mappedWindow(display)), QRect(200, 150, 1000, 700))
        << "opens where it was closed";
    // A new process has a new window, so the id from the first run is of no use here.
    display.close(*display.window(QString::fromUtf8(title)));
    EXPECT_EQ(exitCode(*again), 0);
}

TEST_F(RunnerProcess, SecondStartRaisesTheFirstCopysWindowAndEnds)
{
    // This test needs a window manager, as minimizing and the active window depend on one.
    const XDisplay display(true);
    auto first = start(&display);
    const quint32 window = mappedWindow(display);
    display.minimize(window);
    ASSERT_TRUE(eventually([&] { return !display.viewable(window); }));

    // Ends by itself with 0 while the first copy keeps running, so its line is the last in the
    // shared log.
    auto second = start(&display);
    EXPECT_EQ(exitCode(*second), 0);
    EXPECT_TRUE(logLines().last().endsWith(
        QStringLiteral(" start: 2.3.1+233 already running; showing it (found)")))
        << logLines().last().toStdString();
    EXPECT_TRUE(eventually([&] {
        return display.viewable(window) && display.activeWindow() == window;
    })) << "the first copy's window is back in front";

    // The same program installed elsewhere shares the data folder but is not this executable.
    TempDataFolder elsewhere;
    const auto copy = elsewhere.file("RovalenPOS");
    std::filesystem::copy_file(POS_RUNNER, copy);
    auto other = start(&display, QString::fromStdString(copy.string()));
    EXPECT_EQ(exitCode(*other), 0);
    EXPECT_TRUE(
        logLines().last().endsWith(QStringLiteral("already running; showing it (not found)")))
        << logLines().last().toStdString();
    // One start line from the first copy and one "already running" line from each of the two
    // others.
    EXPECT_EQ(logLines().size(), 3) << "each second copy logs one line, and no start line";

    display.close(window);
    EXPECT_EQ(exitCode(*first), 0);
}

// A person at the keyboard: from the welcome screen of a fresh till into the sign-in form, and
// the e-mail and password typed there reach the business server.
TEST_F(RunnerProcess, KeysTypedFromTheWelcomeScreenReachTheServerAsASignIn)
{
    // Made before `start()`, which hands its address to the program as the default server.
    m_server = std::make_unique<test::FakeBusinessServer>();
    const XDisplay display(true);
    auto till = start(&display);
    const quint32 window = mappedWindow(display);
    // Typed keys go to the window that has the focus, so typing earlier would lose them.
    ASSERT_TRUE(eventually([&] { return display.activeWindow() == window; }));
    // The window maps with the loading page while the data folder opens: a person waits for the
    // welcome card before typing, and so does the test.
    ASSERT_TRUE(eventually([&] { return showsFilledButton(display.grab(window)); }, 60))
        << "the welcome screen was never shown";

    // Tab goes round the window: the card's scroll area, which shows no focus, then "Create an
    // account" and "Sign in". This server offers no support, so its button is not among them.
    // The sign-in step focuses its e-mail field as it shows.
    const QString tab = QStringLiteral("Tab");
    // The third Tab lands on "Sign in" and the space presses it.
    display.keyboard({QStringLiteral("key"), tab, tab, tab, QStringLiteral("space")});
    display.keyboard({QStringLiteral("type"), QStringLiteral("amira@corner.test")});
    display.keyboard({QStringLiteral("key"), tab});
    display.keyboard({QStringLiteral("type"), QStringLiteral("secret-1")});
    display.keyboard({QStringLiteral("key"), QStringLiteral("Return")});
    // Stops the test when nothing arrived, because `front()` below needs at least one request.
    ASSERT_TRUE(eventually([&] {
        return !m_server->requestsTo(QStringLiteral("app/sign-in")).isEmpty();
    })) << "no sign-in reached the server";
    const auto body = m_server->requestsTo(QStringLiteral("app/sign-in")).front().jsonBody();
    // A missing field reads as empty text and so fails the comparison.
    EXPECT_EQ(body.value("email", ""), "amira@corner.test");
    EXPECT_EQ(body.value("password", ""), "secret-1");

    display.close(window);
    EXPECT_EQ(exitCode(*till), 0);
}

// Without a window manager the second copy maps and raises the window itself.
TEST_F(RunnerProcess, SecondStartMapsTheFirstCopysWindowWithoutAWindowManager)
{
    const XDisplay display(false);
    auto first = start(&display);
    const quint32 window = mappedWindow(display);
    display.unmap(window);
    ASSERT_TRUE(eventually([&] { return !display.viewable(window); }));

    auto second = start(&display);
    EXPECT_EQ(exitCode(*second), 0);
    EXPECT_TRUE(eventually([&] { return display.viewable(window); }));
    EXPECT_TRUE(logLines().last().endsWith(QStringLiteral("(found)")));

    display.close(window);
    EXPECT_EQ(exitCode(*first), 0);
}

// A search that cannot even reach the display still ends the second copy.
TEST_F(RunnerProcess, SearchThatFailsCountsAsNotFound)
{
    // Holding the lock in the test itself makes the program believe that another copy runs,
    // although there is no window to find. It has to be held until the second copy has ended.
    const auto lock = InstanceLock::acquire(dataFolder());
    ASSERT_TRUE(lock);
    // Qt aborts a program whose xcb platform finds no display, so the exit code 0 also shows that
    // the second copy ends before it needs one.
    auto second = start(nullptr, QStringLiteral(POS_RUNNER), QStringLiteral(":59999"));
    EXPECT_EQ(exitCode(*second), 0);
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(
        QStringLiteral("start: the running copy's window could not be searched: ")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("already running; showing it (not found)")));
}

TEST_F(RunnerProcess, LockThatCannotBeOpenedEndsTheStartWithItsReason)
{
    // A folder in the place of the lock file makes opening it fail whatever rights the user
    // running the tests has.
    std::filesystem::create_directories(dataFolder() / "instance.lock");
    auto till = start(nullptr);
    EXPECT_EQ(exitCode(*till), 1);
    EXPECT_TRUE(till->readAllStandardError().contains("The instance lock could not be opened"));
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(RunnerProcess, WithoutADisplayItEndsWithOneUnlessAskedForTheConsoleStart)
{
    // Does not use `start()`, which always sets a platform. `tillEnvironment` chooses offscreen
    // for a null display and keeps an inherited DISPLAY, so the variables have to be removed for
    // the program to find no display at all.
    auto environment = test::tillEnvironment(m_home.path(), nullptr);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess till;
    till.setProcessEnvironment(environment);

    till.start(QStringLiteral(POS_RUNNER), {});
    EXPECT_EQ(exitCode(till), 1);
    EXPECT_TRUE(till.readAllStandardError().contains("there is no display to show its window on"));

    // The same QProcess can start again because `exitCode()` has waited for the first run to end.
    till.start(QStringLiteral(POS_RUNNER), {QStringLiteral("--console")});
    EXPECT_EQ(exitCode(till), 0);
    EXPECT_TRUE(till.readAllStandardOutput().contains("Data folder: "));
}

TEST_F(RunnerProcess, ClosedInFullScreenItStartsInFullScreenAgain)
{
    WindowPlacement placement;
    placement.normal = {100, 80, 1100, 700};
    // The second argument is the full-screen flag that `fullScreen()` reads back; the rectangle is
    // the one to return to on leaving it.
    PlacementStore(settingsFile()).save(placement, true);
    const XDisplay display(true);
    // The first run starts from the record written above, the second from what the first one saved
    // on closing. A close that stored the screen's rectangle as the normal one would be caught
    // here.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto till = start(&display);
        const quint32 window = mappedWindow(display);
        EXPECT_TRUE(eventually([&] { return display.geometry(window) == display.screen(); }))
            << "covers the screen";
        display.close(window);
        EXPECT_EQ(exitCode(*till), 0);
        // Made anew after the process has ended, so that it reads what that run wrote.
        const PlacementStore stored(settingsFile());
        EXPECT_TRUE(stored.fullScreen());
        EXPECT_EQ(WindowPlacement::decode(*stored.placement())->normal, placement.normal)
            << "the placement to return to is kept";
    }
}

} // namespace
} // namespace pos::app
