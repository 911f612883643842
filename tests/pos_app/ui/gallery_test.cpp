// The UI gallery as its users run it: offscreen it renders every block in both themes and both
// directions; under Xvfb it opens real windows and grabs them from the screen.
#include "tests/support/hang_limit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <gmock/gmock.h>

namespace pos::test {
namespace {

// One line of the gallery's manifest: the picture's file name, relative to the output folder, and
// the size it should have.
struct Rendered {
    QString file;
    QSize size;
};

// Runs the gallery with a data folder of its own, which it must leave untouched: a block that
// reached the till's real services would open a database there, still opening after the block
// had gone.
QList<Rendered> runGallery(const QStringList& program, const QStringList& arguments,
                           const QString& out)
{
    QTemporaryDir dataHome;
    QProcess gallery;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A program of one item is the gallery itself and draws offscreen. A longer one is xvfb-run
    // with the gallery behind it, which has an X display to open windows on.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       program.size() == 1 ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    gallery.setProcessEnvironment(environment);
    // The first item is what gets started, and the rest of the program goes before the arguments,
    // as in "xvfb-run -a gallery --show --only status-pill --out folder".
    gallery.start(program.first(),
                  program.mid(1) + arguments + QStringList{QStringLiteral("--out"), out});
    // The checks here are EXPECT because an ASSERT can only be used in a function that returns
    // nothing.
    EXPECT_TRUE(gallery.waitForFinished(hangLimitMs(120000)))
        << gallery.errorString().toStdString();
    EXPECT_EQ(gallery.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(gallery.exitCode(), 0) << gallery.readAllStandardError().toStdString();
    const QStringList written =
        QDir(dataHome.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();

    QList<Rendered> rendered;
    QFile manifest(QDir(out).filePath(QStringLiteral("manifest.tsv")));
    // Without a manifest the list is empty, which the callers notice through their file names or
    // counts.
    if (!manifest.open(QIODevice::ReadOnly))
        return rendered;
    QTextStream lines(&manifest);
    while (!lines.atEnd()) {
        const QStringList fields = lines.readLine().split(QLatin1Char('\t'));
        // Fields are separated by tabs: name, width, height. A line of any other shape is passed
        // over.
        if (fields.size() == 3)
            rendered.append({fields[0], QSize(fields[1].toInt(), fields[2].toInt())});
    }
    return rendered;
}

// The picture exists at the size listed and shows something: not one flat colour.
void expectPicture(const QString& folder, const Rendered& r)
{
    SCOPED_TRACE(r.file.toStdString());
    const QImage picture(QDir(folder).filePath(r.file));
    // This ends the check of this picture only; the caller's loop goes on to the next one.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), r.size);
    QSet<QRgb> colours;
    // Looks at every third pixel in both directions and stops at the third colour, so a normal
    // picture is settled after a few rows and only a nearly flat one is searched to its end.
    for (int y = 0; y < picture.height() && colours.size() < 3; y += 3)
        for (int x = 0; x < picture.width() && colours.size() < 3; x += 3)
            colours.insert(picture.pixel(x, y));
    EXPECT_GE(colours.size(), 3);
}

TEST(UiGallery, RendersEveryBlockLightAndDarkInBothDirections)
{
    QTemporaryDir out;
    const QList<Rendered> rendered = runGallery({QStringLiteral(POS_UI_GALLERY)}, {}, out.path());

    // A block missing from the gallery's output fails by name here, 26 blocks in 4 variants each.
    // A block that is not in this list is not demanded, but its pictures are still checked below.
    const QStringList blocks{
        "page",
        "section-header",
        "notice",
        "status-pill",
        "empty-state",
        "stat-card",
        "bar-list",
        "compare-bars",
        "module-tile",
        "tile-grid",
        "area-card",
        "module-row",
        "card-grid",
        "skeleton",
        "brand-title",
        "step-card",
        "error-text",
        "blocked-screen",
        "blocked-confirm",
        "blocked-keep-unsent",
        "till-status-banner",
        "sync-problems",
        "sync-status-area",
        "sync-details",
        "support",
        "database-problem",
    };
    QSet<QString> files;
    for (const Rendered& r : rendered)
        files.insert(r.file);
    for (const QString& block : blocks)
        for (const char* variant : {"light-ltr", "dark-ltr", "light-rtl", "dark-rtl"})
            EXPECT_TRUE(files.contains(QStringLiteral("%1-%2.png").arg(block, variant)))
                << block.toStdString() << variant;
    for (const Rendered& r : rendered)
        expectPicture(out.path(), r);

    // The two themes differ in the same block.
    const QImage light(out.filePath(QStringLiteral("notice-light-ltr.png")));
    // One pixel near the corner is enough: if the dark theme were not applied, both pictures would
    // have the same colour there.
    const QImage dark(out.filePath(QStringLiteral("notice-dark-ltr.png")));
    EXPECT_NE(light.pixel(2, 2), dark.pixel(2, 2));
}

TEST(UiGallery, ShowsRealWindowsUnderXvfb)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // A machine without xvfb-run fails the test rather than skipping it.
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is installed by scripts/install-deps";
    QTemporaryDir out;
    // The option -a lets xvfb-run pick a free display number, so a display already in use does not
    // stop it.
    const QList<Rendered> rendered = runGallery(
        {xvfbRun, QStringLiteral("-a"), QStringLiteral(POS_UI_GALLERY)},
        {QStringLiteral("--show"), QStringLiteral("--only"), QStringLiteral("status-pill")},
        out.path());
    // One block in two themes and two directions.
    ASSERT_EQ(rendered.size(), 4);
    for (const Rendered& r : rendered)
        expectPicture(out.path(), r);
}

TEST(UiGallery, ShowsTheStatusScreensInRealWindowsUnderXvfb)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is installed by scripts/install-deps";
    QTemporaryDir out;
    // The option --only takes several blocks separated by commas, six here, so 24 pictures are
    // expected.
    const QList<Rendered> rendered = runGallery(
        {xvfbRun, QStringLiteral("-a"), QStringLiteral(POS_UI_GALLERY)},
        {QStringLiteral("--show"), QStringLiteral("--only"),
         QStringLiteral("blocked-screen,till-status-banner,sync-problems,sync-details,support,"
                        "database-problem")},
        out.path());
    ASSERT_EQ(rendered.size(), 6 * 4);
    for (const Rendered& r : rendered)
        expectPicture(out.path(), r);
}

} // namespace
} // namespace pos::test
