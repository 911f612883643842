// The start-with-the-system entry in a private configuration folder.
#include "pos_app/platform/start_with_windows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace pos::test {
namespace {

using app::OsError;
using app::StartWithWindows;

// Checks the autostart entry by writing, reading and removing a real file in a temporary folder.
// The fixture points XDG_CONFIG_HOME at that folder before a test body runs and puts the saved
// value back afterwards, so the user's own entry is not touched. Tests either let enable() write
// the file or put an Exec line there by hand, then ask isEnabled() and read() what they make of
// it. The last test stands outside the fixture because it sets the variable itself.
class StartWithWindowsTest : public testing::Test {
protected:
    StartWithWindowsTest() : m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }
    ~StartWithWindowsTest() override { qputenv("XDG_CONFIG_HOME", m_saved); }

    void writeExec(const QString& exec)
    {
        // The temporary folder starts empty, and opening a QFile for writing does not create
        // missing parent folders.
        QDir().mkpath(m_config.path() + "/autostart");
        QFile file(StartWithWindows::entryFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[Desktop Entry]\nType=Application\nExec=" + exec + "\n").toUtf8());
    }

    QTemporaryDir m_config;
    // Initialised before the constructor body runs, so it holds the value from before the variable
    // is overwritten.
    QByteArray m_saved;
};

TEST_F(StartWithWindowsTest, EnableWritesAnEntryThatStartsExactlyThisProgram)
{
    const StartWithWindows entry(StartWithWindows::appName, "/opt/rovalen/RovalenPOS");
    EXPECT_EQ(StartWithWindows::entryFile(), m_config.path() + "/autostart/rovalen-pos.desktop");
    EXPECT_FALSE(entry.isEnabled());
    entry.enable();
    EXPECT_TRUE(entry.isEnabled());
    QFile file(StartWithWindows::entryFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              "[Desktop Entry]\nType=Application\nName=Rovalen+ POS\n"
              "Exec=\"/opt/rovalen/RovalenPOS\"\n");
    EXPECT_TRUE(QDir(m_config.path() + "/autostart").entryList(QDir::Files) ==
                QStringList{"rovalen-pos.desktop"})
        << "a temporary file was left behind";

    entry.disable();
    EXPECT_FALSE(entry.isEnabled());
    EXPECT_EQ(entry.read(), std::nullopt);
    entry.disable(); // nothing left to remove: still a success
}

TEST_F(StartWithWindowsTest, PathsWithSpecialCharactersRoundTrip)
{
    // The entry file is the same for each path, so from the second round on enable() must replace
    // an entry that names another program.
    for (const QString path :
         {"/home/ana/My Apps/Rovalen $HOME/pos", R"(/opt/a"b`c\d%e/pos)", "/opt/ünïcode/pos"}) {
        const StartWithWindows entry(StartWithWindows::appName, path);
        entry.enable();
        EXPECT_EQ(entry.read(), '"' + path + '"') << path.toStdString();
        EXPECT_TRUE(entry.isEnabled());
    }
    // These are raw strings, so the expected value really has two backslashes before the dollar
    // sign: one escapes $ inside a quoted Exec argument, and the escaping of desktop entry strings
    // doubles it.
    EXPECT_EQ(StartWithWindows::execValue(R"("/a b/$x")"), R"("/a b/\\$x")");
}

TEST_F(StartWithWindowsTest, OnlyTheExactQuotedPathCountsAsEnabled)
{
    const StartWithWindows entry(StartWithWindows::appName, "/opt/rovalen/RovalenPOS");
    // Near misses of the one accepted value: no quotes, another letter case, an extra argument, no
    // closing quote, and nothing at all.
    const std::vector<std::pair<QString, bool>> cases = {
        {R"("/opt/rovalen/RovalenPOS")", true},
        {"/opt/rovalen/RovalenPOS", false},
        {R"("/opt/Rovalen/RovalenPOS")", false},
        {R"("/opt/rovalen/RovalenPOS" --minimised)", false},
        {R"("/opt/rovalen/RovalenPOS)", false},
        {"", false},
    };
    for (const auto& [exec, enabled] : cases) {
        writeExec(exec);
        EXPECT_EQ(entry.isEnabled(), enabled) << exec.toStdString();
    }
}

TEST_F(StartWithWindowsTest, AnAutostartPathThatIsAFileFailsTheWrite)
{
    // An empty regular file takes the name of the folder, so no entry can be created beneath it.
    QFile blocker(m_config.path() + "/autostart");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const StartWithWindows entry(StartWithWindows::appName, "/opt/rovalen/RovalenPOS");
    try {
        entry.enable();
        ADD_FAILURE() << "enable succeeded";
    } catch (const OsError& error) {
        EXPECT_EQ(error.message(), "The start-up entry could not be written");
    }
    EXPECT_FALSE(entry.isEnabled());
    // Must not throw although the folder is missing: an exception here would fail the test.
    entry.disable();
}

TEST(StartWithWindowsConfigTest, RelativeConfigHomeFallsBackToHome)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    // The XDG rules call for an absolute path, so the relative one is ignored and the default
    // under the home folder is used.
    EXPECT_EQ(StartWithWindows::entryFile(),
              QDir::homePath() + "/.config/autostart/rovalen-pos.desktop");
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
} // namespace pos::test
