// Export files written into real folders: clean names from hostile suggestions, the fall-back
// name, no file ever written over, and the message of where it went.
#include "pos_app/screens/back_office/kit/save_export.h"
#include "pos_app/l10n/language_direction.h"
#include "pos_app/ui/snack_bar.h"
#include "tests/pos_app/screens/screen_fixture.h"
#include "tests/support/environment_override.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pos::test {
namespace {

// Writes exports into a temporary folder and checks the names and bytes that end up on disk.
// write() hands writeExport() that folder with a suggested and a fall-back name, nameOf() cuts the
// returned path to its file name, and contentOf() reads a file back. Each test starts with an
// empty folder, but the saves within a test share it, so a name used earlier gives a later save a
// number. The last test goes through saveExport() instead, with the home folder set to the
// temporary one.
class SaveExportTest : public ::testing::Test {
protected:
    std::optional<QString> write(const std::optional<QString>& suggested,
                                 const QString& fallback = QStringLiteral("trial-balance.pdf"),
                                 const QByteArray& bytes = "a,b\n")
    {
        return app::writeExport(folder.path(), bytes, suggested, fallback);
    }
    // A save that failed gives a marker no case expects, so it shows up as a plain mismatch of
    // names.
    QString nameOf(const std::optional<QString>& path) const
    {
        return path ? QFileInfo(*path).fileName() : QStringLiteral("<not saved>");
    }
    // A file that cannot be opened reads as "<missing>", which keeps it apart from an empty one.
    QByteArray contentOf(const QString& name) const
    {
        QFile file(QDir(folder.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder;
};

TEST_F(SaveExportTest, SuggestedNamesAreMadeSafeOrGiveWayToTheFallBack)
{
    struct Case {
        std::optional<QString> suggested;
        QString fallback;
        QString saved;
    };
    // The order matters, as all cases save into one folder: the empty suggestion takes
    // "sales.csv", so the absent one after it gets "sales (2).csv". Only the part after the last
    // slash of either kind counts, so "a/b/" leaves no name, and with "../.." no better the result
    // is "export". Names Windows reserves for devices get an underscore in front, with or without
    // an extension; a colon becomes one, and control characters are dropped.
    const Case cases[] = {
        {QStringLiteral("profit-and-loss.xlsx"), QStringLiteral("x.csv"),
         QStringLiteral("profit-and-loss.xlsx")},
        {QStringLiteral("../../.profile"), QStringLiteral("x.csv"), QStringLiteral(".profile")},
        {QStringLiteral("C:\\Windows\\win.ini"), QStringLiteral("x.csv"),
         QStringLiteral("win.ini")},
        {QStringLiteral(".."), QStringLiteral("trial-balance.pdf"),
         QStringLiteral("trial-balance.pdf")},
        {QString(), QStringLiteral("sales.csv"), QStringLiteral("sales.csv")},
        {std::nullopt, QStringLiteral("sales.csv"), QStringLiteral("sales (2).csv")},
        {QStringLiteral("CON"), QStringLiteral("x.csv"), QStringLiteral("_CON")},
        {QStringLiteral("nul.csv"), QStringLiteral("x.csv"), QStringLiteral("_nul.csv")},
        {QStringLiteral("report:march.csv"), QStringLiteral("x.csv"),
         QStringLiteral("report_march.csv")},
        {QStringLiteral("re\x01port\x1b.csv"), QStringLiteral("x.csv"),
         QStringLiteral("report.csv")},
        {QStringLiteral("a/b/"), QStringLiteral("../.."), QStringLiteral("export")},
        {QStringLiteral(" . "), QStringLiteral(""), QStringLiteral("export (2)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suggested.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(nameOf(write(c.suggested, c.fallback)), c.saved);
    }
}

TEST_F(SaveExportTest, AFileThatIsThereIsNeverWrittenOver)
{
    EXPECT_EQ(nameOf(write(QStringLiteral("report.csv"), {}, "first")),
              QStringLiteral("report.csv"));
    EXPECT_EQ(nameOf(write(QStringLiteral("report.csv"), {}, "second")),
              QStringLiteral("report (2).csv"));
    EXPECT_EQ(nameOf(write(QStringLiteral("report.csv"), {}, "third")),
              QStringLiteral("report (3).csv"));
    // Read back after all three saves, to show that the later ones left the earlier bytes alone.
    EXPECT_EQ(contentOf(QStringLiteral("report.csv")), "first");
    EXPECT_EQ(contentOf(QStringLiteral("report (2).csv")), "second");

    // The number goes before the extension; a name that starts with a dot has none.
    EXPECT_EQ(nameOf(write(QStringLiteral(".profile"))), QStringLiteral(".profile"));
    EXPECT_EQ(nameOf(write(QStringLiteral(".profile"))), QStringLiteral(".profile (2)"));
    EXPECT_EQ(nameOf(write(QStringLiteral("README"))), QStringLiteral("README"));
    EXPECT_EQ(nameOf(write(QStringLiteral("README"))), QStringLiteral("README (2)"));

    // A folder of that name is taken as well.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("stock.csv")));
    EXPECT_EQ(nameOf(write(QStringLiteral("stock.csv"))), QStringLiteral("stock (2).csv"));
}

TEST_F(SaveExportTest, AMissingFolderIsMadeAndOneThatCannotBeIsNoSave)
{
    // Neither of the two levels exists yet, so both have to be made.
    const QString inner = QDir(folder.path()).filePath(QStringLiteral("Downloads/reports"));
    const auto saved = app::writeExport(inner, "x", QStringLiteral("a.csv"), {});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(QFileInfo::exists(*saved));

    // No folder can be made below a plain file, whatever rights the tests run with, so this
    // failure does not depend on permissions.
    QFile blocker(QDir(folder.path()).filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(app::writeExport(blocker.fileName() + QStringLiteral("/below"), "x",
                               QStringLiteral("a.csv"), {}),
              std::nullopt);
    // An empty folder path is no save either, not a file in the current folder.
    EXPECT_EQ(app::writeExport(QString(), "x", QStringLiteral("a.csv"), {}), std::nullopt);
}

TEST_F(SaveExportTest, TheExportGoesToTheDownloadsFolderAndTheSnackBarSaysWhere)
{
    // Declared first and so undone last, after the window is gone. The variables must be set
    // before saveExport() looks for the downloads folder.
    EnvironmentOverride environment;
    environment.set("HOME", folder.path().toUtf8().constData());
    // On Linux a settings file in the config folder can name another downloads folder. This one
    // does not exist, so "Downloads" under HOME applies.
    environment.set("XDG_CONFIG_HOME",
                    folder.filePath(QStringLiteral("config")).toUtf8().constData());
    EnglishLocale locale;
    ScreenWindow window;
    auto* screen = window.hold(new QWidget);

    // The "../" is dropped from the suggestion, so the file stays inside the downloads folder,
    // which is made by this save.
    const auto saved =
        app::saveExport(screen, "a,b\n", QStringLiteral("../sales.csv"), QStringLiteral("x"));
    const QString expected =
        QDir::toNativeSeparators(folder.filePath(QStringLiteral("Downloads/sales.csv")));
    EXPECT_EQ(saved, expected);
    // The path is isolated left to right within the message, so it keeps its order in a
    // right-to-left language.
    EXPECT_EQ(app::SnackBar::of(screen)->message(),
              QStringLiteral("Saved to ") + app::ltrIsolated(expected));
    EXPECT_EQ(contentOf(QStringLiteral("Downloads/sales.csv")), "a,b\n");
}

} // namespace
} // namespace pos::test
